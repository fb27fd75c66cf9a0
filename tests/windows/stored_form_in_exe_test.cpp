// The stored form the Windows executable carries, read with the program's own reader, is the
// definition the Linux build applies.
#include <gtest/gtest.h>

#include <string>

#include "../unit/FormDefinitionChecks.h"
#include "vcl/StoredForm.h"

namespace {

TEST(StoredFormInExeTest, ReadsAsTheLinuxBuildsForm) {
  const std::string fromExe = ReadWholeFile(TALLYO_EXE_FORM);
  const std::string committed = ReadWholeFile(TALLYO_FORM_BINARY);
  ASSERT_FALSE(fromExe.empty()) << "no TFORM1 extracted from the executable";
  ASSERT_FALSE(committed.empty());
  ExpectSameFormDefinition(vcl::ReadFormDefinition(fromExe.data(), fromExe.size()),
                           vcl::ReadFormDefinition(committed.data(), committed.size()));
}

}  // namespace
