# The Linux program: the SDL backend, POSIX stand-ins for the Windows calls, the resources as an
# .incbin table; its installation, tests and benchmarks, and the Windows twins built beside it.
enable_language(ASM)
include(cmake/EmbedResources.cmake)

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_ttf REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(Fontconfig REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(LibPulse REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(Atk REQUIRED IMPORTED_TARGET atk)
pkg_check_modules(AtkBridge REQUIRED IMPORTED_TARGET atk-bridge-2.0)
pkg_check_modules(Atspi REQUIRED IMPORTED_TARGET atspi-2)
pkg_check_modules(DBus REQUIRED IMPORTED_TARGET dbus-1)

# POSIX stand-ins for the Windows resource calls, over the resources built in, the reader of the
# recordings they hold, and the stored forms found through them.
add_library(tallyo_resources OBJECT
  platform/posix/Resources.cpp
  platform/posix/RiffWave.cpp
  platform/FormResource.cpp)
target_include_directories(tallyo_resources PUBLIC platform platform/posix)
target_link_libraries(tallyo_resources PUBLIC tallyo_warnings)
include(cmake/BuiltInFont.cmake)
tallyo_embed_resources(tallyo_resources RESOURCES ${TALLYO_RESOURCES}
  RCDATA LIBERATION_SANS_BOLD 0 ${TALLYO_BUILT_IN_FONT})
add_dependencies(tallyo_resources tallyo_stored_form)

# The POSIX stand-in for the shell: opening an address with the desktop's handler.
add_library(tallyo_shell OBJECT platform/posix/ShellExecute.cpp)
target_include_directories(tallyo_shell PUBLIC platform)
target_link_libraries(tallyo_shell PUBLIC tallyo_warnings)

# The window as screen readers see it: ATK objects and the bridge to the accessibility bus, on a
# thread of their own; nothing of SDL.
add_library(tallyo_atk STATIC
  platform/atk/AtkBridge.cpp
  platform/atk/AtkBusWatch.cpp
  platform/atk/AtkListeners.cpp
  platform/atk/AtkObjects.cpp)
target_include_directories(tallyo_atk PUBLIC platform platform/atk)
target_link_libraries(tallyo_atk PUBLIC tallyo_warnings PkgConfig::Atk PkgConfig::AtkBridge PkgConfig::Atspi PkgConfig::DBus)

# The Linux backend.
add_library(tallyo_sdl OBJECT
  platform/sdl/SdlAccessible.cpp
  platform/sdl/SdlWindow.cpp
  platform/sdl/SdlCanvas.cpp
  platform/sdl/SdlFonts.cpp
  platform/sdl/SdlFrame.cpp
  platform/sdl/SdlFullScreen.cpp
  platform/sdl/SdlButtons.cpp
  platform/sdl/SdlScreenDpi.cpp
  platform/sdl/SdlKeys.cpp
  platform/sdl/SdlDisplayLoss.cpp
  platform/sdl/SdlEndSignals.cpp
  platform/sdl/SdlMapping.cpp
  platform/sdl/SdlIcon.cpp
  platform/sdl/SdlSound.cpp
  platform/sdl/SdlErrorBox.cpp
  platform/pulse/PulseOutput.cpp)
target_include_directories(tallyo_sdl PUBLIC platform platform/posix platform/pulse)
target_link_libraries(tallyo_sdl PUBLIC tallyo_warnings tallyo_atk
  PkgConfig::SDL2 PkgConfig::SDL2_ttf PkgConfig::Fontconfig PkgConfig::X11 PkgConfig::LibPulse)

add_executable(tallyo47 app/Tallyo47.cpp platform/posix/Main.cpp)
target_link_libraries(tallyo47 PRIVATE tallyo_program tallyo_vcl tallyo_resources tallyo_shell tallyo_sdl)

include(GNUInstallDirs)
install(TARGETS tallyo47 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
include(cmake/Install.cmake)

option(TALLYO_WINDOWS_TWINS "Also cross-build the Windows executable: the i686 release and its x86_64 twin"
       ${TALLYO_TESTS})
if(TALLYO_WINDOWS_TWINS)
  include(cmake/WindowsTwins.cmake)
endif()
option(TALLYO_WEB "Also build the web page with Emscripten: the site and the one-file page" ${TALLYO_TESTS})
if(TALLYO_WEB)
  include(cmake/WebBeside.cmake)
endif()
include(cmake/Package.cmake)

if(TALLYO_TESTS)
  enable_testing()
  add_subdirectory(tests)
  add_subdirectory(bench)
endif()
