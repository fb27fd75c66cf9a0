# The Windows program: the Win32 backend under the same program, the system's own resource,
# sound and shell calls, and the resources in a resource script. Linked statically so that it
# needs only Windows' own DLLs.
enable_language(RC)
include(cmake/ResourceScript.cmake)

add_library(tallyo_win32 OBJECT
  platform/win32/Win32Window.cpp
  platform/win32/Win32WindowProc.cpp
  platform/win32/Win32Canvas.cpp
  platform/win32/Win32Frame.cpp
  platform/win32/Win32FullScreen.cpp
  platform/win32/Win32Dpi.cpp
  platform/win32/Win32ErrorBox.cpp
  platform/win32/Win32Accessible.cpp
  platform/FormResource.cpp)
target_include_directories(tallyo_win32 PUBLIC platform)
target_link_libraries(tallyo_win32 PUBLIC tallyo_warnings)
# Unicode window calls throughout; no min/max macros to trip std::min and std::max.
target_compile_definitions(tallyo_win32 PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
target_compile_definitions(tallyo_program PUBLIC UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

add_executable(tallyo47 WIN32 app/Tallyo47.cpp)
set_target_properties(tallyo47 PROPERTIES OUTPUT_NAME Tallyo_47)
tallyo_resource_script(tallyo47 RESOURCES ${TALLYO_RESOURCES})
add_dependencies(tallyo47 tallyo_stored_form)
# OLE's calls are looked up when a screen reader first asks; uuid gives the interface ids.
target_link_libraries(tallyo47 PRIVATE tallyo_program tallyo_vcl tallyo_win32 winmm shell32 gdi32 user32 uuid)
target_link_options(tallyo47 PRIVATE -static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# The least Win32 window, which wine_startup_bench times beside the program under the same
# loader. Built only in the sub-builds made for the benchmarks; never packaged.
option(TALLYO_WIN32_FLOOR "Also build bench/win32_floor.c, the start-up benchmark's Win32 floor" OFF)
if(TALLYO_WIN32_FLOOR)
  add_executable(win32_floor WIN32 bench/win32_floor.c)
  target_link_libraries(win32_floor PRIVATE tallyo_warnings gdi32 user32)
endif()

# The MSAA client the end-to-end tests read the window's accessible tree with, as a screen reader
# would. Built only in the sub-builds made for the tests; never installed or packaged.
option(TALLYO_MSAA_CLIENT "Also build tests/wine/msaa_client.cpp, the tests' screen reader" OFF)
if(TALLYO_MSAA_CLIENT)
  add_executable(msaa_client tests/wine/msaa_client.cpp)
  target_compile_definitions(msaa_client PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  # uuid before oleacc, as for the program.
  target_link_libraries(msaa_client PRIVATE tallyo_warnings uuid oleacc ole32 oleaut32 user32)
  target_link_options(msaa_client PRIVATE -static -static-libgcc -static-libstdc++)
endif()
