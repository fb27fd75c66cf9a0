# Sanitizer builds (tools/test-sanitizers): TALLYO_SANITIZE lists the sanitizers to build every
# target with, e.g. "address,undefined" or "thread". Any report ends the process, so no test
# passes over one.
set(TALLYO_SANITIZE "" CACHE STRING "Sanitizers to build with (clang's -fsanitize list), empty for none")
option(TALLYO_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(TALLYO_SANITIZE)
  add_compile_options(-fsanitize=${TALLYO_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TALLYO_SANITIZE})
endif()
