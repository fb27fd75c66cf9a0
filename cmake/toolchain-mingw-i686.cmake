# Windows, 32-bit (the release), cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TALLYO_MINGW_PACKAGE g++-mingw-w64-i686)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
