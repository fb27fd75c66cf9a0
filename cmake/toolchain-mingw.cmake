# Cross-building for Windows with Debian's mingw-w64; included by the toolchain file of each
# architecture, which sets CMAKE_SYSTEM_PROCESSOR and TALLYO_MINGW_PACKAGE first.
set(CMAKE_SYSTEM_NAME Windows)
set(TALLYO_MINGW_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

# The posix flavour where there are two: its libstdc++ has std::thread and friends.
find_program(CMAKE_C_COMPILER NAMES ${TALLYO_MINGW_PREFIX}-gcc-posix ${TALLYO_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${TALLYO_MINGW_PREFIX}-g++-posix ${TALLYO_MINGW_PREFIX}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${TALLYO_MINGW_PREFIX}-windres windres)
if(NOT CMAKE_C_COMPILER OR NOT CMAKE_CXX_COMPILER OR NOT CMAKE_RC_COMPILER)
  message(FATAL_ERROR "mingw-w64 for ${CMAKE_SYSTEM_PROCESSOR} not found: install ${TALLYO_MINGW_PACKAGE} "
                      "(tools/install-deps does)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${TALLYO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
