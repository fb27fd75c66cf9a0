# The Windows executables, cross-built beside the Linux one from the same source: the i686
# release and its x86_64 twin, which the end-to-end tests run under Wine (this machine runs no
# 32-bit code). Each is a build of its own with the toolchain its preset names. With the tests
# each also builds the benchmarks' Win32 floor, the tests' MSAA client and the planted-DLL tests'
# DLL and loader beside the program.
include(ExternalProject)

function(tallyo_windows_twin arch)
  set(dir ${CMAKE_BINARY_DIR}/windows-${arch})
  set(made ${dir}/Tallyo_47.exe)
  if(TALLYO_TESTS)
    list(APPEND made ${dir}/win32_floor.exe ${dir}/msaa_client.exe ${dir}/planted.dll ${dir}/plain_loader.exe)
  endif()
  ExternalProject_Add(tallyo47_windows_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-${arch}.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DTALLYO_TESTS=OFF
      -DTALLYO_WERROR=${TALLYO_WERROR}
      -DTALLYO_HOME_HOST=${TALLYO_HOME_HOST}
      -DTALLYO_WIN32_FLOOR=${TALLYO_TESTS}
      -DTALLYO_MSAA_CLIENT=${TALLYO_TESTS}
      -DTALLYO_PLANTED_DLL=${TALLYO_TESTS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${made}
    USES_TERMINAL_BUILD ON)
  string(TOUPPER ${arch} ARCH)
  set(TALLYO_WINDOWS_${ARCH}_EXE ${dir}/Tallyo_47.exe PARENT_SCOPE)
  set(TALLYO_WINDOWS_${ARCH}_FLOOR ${dir}/win32_floor.exe PARENT_SCOPE)
  set(TALLYO_WINDOWS_${ARCH}_MSAA_CLIENT ${dir}/msaa_client.exe PARENT_SCOPE)
  set(TALLYO_WINDOWS_${ARCH}_PLANTED_DLL ${dir}/planted.dll PARENT_SCOPE)
  set(TALLYO_WINDOWS_${ARCH}_PLAIN_LOADER ${dir}/plain_loader.exe PARENT_SCOPE)
endfunction()

tallyo_windows_twin(i686)
tallyo_windows_twin(x86_64)
