# The Linux program built as Debian hardens its packages (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified libc calls, a stack protector, a read-only
# relocation table bound at start-up, and a position-independent executable. Set on every target,
# as the program's objects are also linked into the tests. Sanitizer builds, never shipped, go
# without: fortified calls can hide errors from the sanitizers.
option(TALLYO_HARDENING "Build with Debian's hardening flags (Linux)" ON)

if(TALLYO_HARDENING AND NOT TALLYO_SANITIZE)
  # Fortifying needs the optimiser, so the Debug build goes without it.
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
