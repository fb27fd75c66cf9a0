// Keeps what the window looked like when a test failed, for a person to look at afterwards.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "harness.h"

namespace e2e {

// Saves the image as <suite>.<test>.ppm in the working directory if the current test has failed.
inline void save_image_if_failed(const Image& image, const char* what) {
  if (!testing::Test::HasFailure() || image.empty()) return;
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".ppm";
  for (char& ch : name)
    if (ch == '/') ch = '_';
  if (image.save_ppm(name)) std::cerr << what << " saved to " << name << "\n";
}

}  // namespace e2e
