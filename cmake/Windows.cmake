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
  platform/win32/Win32SystemDlls.cpp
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
# winmm.dll is not one of Windows' known DLLs: imported as usual it would be looked for beside the
# exe as the process starts. So it is delay-loaded, from System32 at the first sound
# (platform/win32/Win32SystemDlls.cpp), through an import library of its two calls made by
# dlltool; the exe's delay-import table still names them. 32-bit names carry stdcall's @bytes,
# which -k leaves out of the names looked up in the DLL.
find_program(TALLYO_DLLTOOL NAMES ${CMAKE_DLLTOOL} ${TALLYO_MINGW_PREFIX}-dlltool REQUIRED)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(winmm_calls "sndPlaySoundA@8\nPlaySoundA@12\n")
else()
  set(winmm_calls "sndPlaySoundA\nPlaySoundA\n")
endif()
set(winmm_def ${CMAKE_BINARY_DIR}/winmm-delay.def)
set(winmm_delay ${CMAKE_BINARY_DIR}/libwinmm-delay.a)
file(CONFIGURE OUTPUT ${winmm_def} CONTENT "LIBRARY winmm.dll\nEXPORTS\n${winmm_calls}")
# (Named from the build folder, its symbols' names do not carry the folder's path.)
add_custom_command(OUTPUT ${winmm_delay}
  COMMAND ${TALLYO_DLLTOOL} -k -d ${winmm_def} -D winmm.dll -y libwinmm-delay.a
  DEPENDS ${winmm_def}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making winmm's delay-import library"
  VERBATIM)
# The program calls them through the library's stubs rather than straight through their table
# slots (dllimport): ld drops a stub nobody calls, and a delay-loaded slot first points into its
# stub. mmsystem.h declares them without dllimport where _WINMM_ is defined.
target_compile_definitions(tallyo_program PUBLIC _WINMM_)
target_compile_definitions(tallyo_win32 PUBLIC _WINMM_)
add_custom_target(tallyo_winmm_delay DEPENDS ${winmm_delay})
add_dependencies(tallyo47 tallyo_winmm_delay)
set_target_properties(tallyo47 PROPERTIES LINK_DEPENDS ${winmm_delay})
# ld links the delay-import table but leaves the header's directory of it empty; the link map
# says where it is.
set(tallyo47_map ${CMAKE_BINARY_DIR}/Tallyo_47.map)
target_link_options(tallyo47 PRIVATE LINKER:-Map=${tallyo47_map})
add_custom_command(TARGET tallyo47 POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/delay_import_directory.py $<TARGET_FILE:tallyo47>
          ${tallyo47_map}
  VERBATIM)
# OLE's calls are looked up when a screen reader first asks; uuid gives the interface ids.
target_link_libraries(tallyo47 PRIVATE tallyo_program tallyo_vcl tallyo_win32 ${winmm_delay} shell32 gdi32 user32
                      uuid)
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

# The planted-DLL tests' DLL, which writes a marker when loaded, and their control, a program
# that loads DLLs with Windows' own search order. Built only in the sub-builds made for the tests;
# never installed or packaged.
option(TALLYO_PLANTED_DLL "Also build tests/wine/planted_dll.c and plain_loader.c, the planted-DLL tests'" OFF)
if(TALLYO_PLANTED_DLL)
  add_library(planted_dll SHARED tests/wine/planted_dll.c)
  set_target_properties(planted_dll PROPERTIES PREFIX "" OUTPUT_NAME planted)
  target_link_libraries(planted_dll PRIVATE tallyo_warnings)
  add_executable(plain_loader tests/wine/plain_loader.c)
  target_link_libraries(plain_loader PRIVATE tallyo_warnings)
endif()
