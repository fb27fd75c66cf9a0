# The programs built as Debian hardens its packages (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all): fortified libc calls and a stack protector on every
# platform; on Linux a read-only relocation table bound at start-up and a position-independent
# executable; on Windows what its loader offers instead. Set on every target, as the program's
# objects are also linked into the tests. Sanitizer builds, never shipped, go without: fortified
# calls can hide errors from the sanitizers.
option(TALLYO_HARDENING "Build with Debian's hardening flags (Linux and Windows)" ON)

if(TALLYO_HARDENING AND NOT TALLYO_SANITIZE)
  # Fortifying needs the optimiser, so the Debug build goes without it (mingw's headers too).
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong)
  if(WIN32)
    # The stack protector's and the fortified calls' checks are mingw's libssp, which the
    # compiler links when told of the protector, linked in (-static) so that an exe still needs
    # only Windows' own DLLs. Data never executable, the image placed anywhere, and no
    # compatibility shims for terminal servers, where schools run it; the 64-bit twin anywhere in
    # the whole address space too.
    add_link_options(-fstack-protector-strong -static LINKER:--nxcompat LINKER:--dynamicbase
                     LINKER:--tsaware)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      add_link_options(LINKER:--high-entropy-va)
    endif()
  else()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()
endif()
