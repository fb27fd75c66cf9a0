# Windows, 64-bit (the twin the tests run under Wine), cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALLYO_MINGW_PACKAGE g++-mingw-w64-x86-64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
