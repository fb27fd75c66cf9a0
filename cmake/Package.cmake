# The packages tools/dist writes: the Debian package of the Linux install (CPack, dependencies
# computed from the binary) and, when the Windows release is built, a zip of it with its README,
# the program's licence and the recordings' licence notices, and a Windows Installer package of the
# same exe and licences (wixl, from packaging/windows). Expects cmake/Install.cmake's settings.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyo47)
set(CPACK_PACKAGE_VENDOR "Tallyo_47 developers")
set(CPACK_PACKAGE_CONTACT "${TALLYO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "numbers spoken aloud in Russian, one click each")
# Lines as the control file shows them, short enough for package managers' windows.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tallyo_47 speaks numbers aloud, in Russian. Its one window holds a board of"
  "113 tiles: the numbers 0 to 100, 1000 and 1000000, the ordinals one to nine"
  "and a tile that opens the home page. Click a number and hear it; when the"
  "window opens, the program greets you by the hour of the day."
  "The recordings are built into the program.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLYO_HOME_PAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

if(NOT TALLYO_WINDOWS_I686_EXE)
  return()
endif()
set(TALLYO_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/packages/Tallyo_47-${PROJECT_VERSION}-windows-i686.zip)
set(zip_root Tallyo_47-${PROJECT_VERSION})
set(stage ${CMAKE_BINARY_DIR}/packaging/windows)
set(notices ${PROJECT_SOURCE_DIR}/resources/recordings/LICENSES)

# Text files with Windows line ends, named so that a double click opens them; the licences go
# into both packages.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt.in ${stage}/${zip_root}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
set(msi_stage ${CMAKE_BINARY_DIR}/packaging/windows-msi)
foreach(dir ${stage}/${zip_root} ${msi_stage})
  configure_file(${TALLYO_LICENCE_FILE} ${dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  foreach(notice README festival.copyright festvox-ru.copyright)
    string(REPLACE ".copyright" "" name ${notice})
    configure_file(${notices}/${notice} ${dir}/LICENSES/${name}.txt @ONLY NEWLINE_STYLE CRLF)
  endforeach()
endforeach()

add_custom_command(OUTPUT ${TALLYO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy ${TALLYO_WINDOWS_I686_EXE} ${stage}/${zip_root}/Tallyo_47.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packages
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TALLYO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TALLYO_WINDOWS_ZIP} --format=zip --mtime=2026-12-16 ${zip_root}
  WORKING_DIRECTORY ${stage}
  DEPENDS tallyo47_windows_i686 ${TALLYO_WINDOWS_I686_EXE} ${stage}/${zip_root}/README.txt
          ${stage}/${zip_root}/LICENSE.txt
  COMMENT "Zipping the Windows program")
add_custom_target(tallyo47_windows_zip ALL DEPENDS ${TALLYO_WINDOWS_ZIP})

# The Windows Installer package, for the tools schools deploy with (Group Policy, Intune): the
# same exe and licences, installed per machine with a Start-menu shortcut and an uninstall entry.
find_program(TALLYO_WIXL wixl)
if(NOT TALLYO_WIXL)
  message(WARNING "wixl not found (Debian's wixl, see tools/install-deps): no Windows Installer package")
  return()
endif()
set(TALLYO_WINDOWS_MSI ${CMAKE_BINARY_DIR}/packages/Tallyo_47-${PROJECT_VERSION}-windows-i686.msi)
set(TALLYO_WINDOWS_MSI_STAGE ${msi_stage})
set(TALLYO_MAKE_MSI ${PROJECT_SOURCE_DIR}/packaging/windows/make_msi.py)
configure_file(${PROJECT_SOURCE_DIR}/resources/tallyo47.ico ${msi_stage}/Tallyo_47.ico COPYONLY)
add_custom_command(OUTPUT ${TALLYO_WINDOWS_MSI}
  COMMAND ${CMAKE_COMMAND} -E copy ${TALLYO_WINDOWS_I686_EXE} ${msi_stage}/Tallyo_47.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packages
  COMMAND ${Python3_EXECUTABLE} ${TALLYO_MAKE_MSI} ${PROJECT_VERSION} ${msi_stage} ${TALLYO_HOME_PAGE}
          ${TALLYO_WINDOWS_MSI}
  DEPENDS tallyo47_windows_i686 ${TALLYO_WINDOWS_I686_EXE} ${TALLYO_MAKE_MSI}
          ${PROJECT_SOURCE_DIR}/packaging/windows/Tallyo_47.wxs ${msi_stage}/Tallyo_47.ico
          ${msi_stage}/LICENSE.txt
  COMMENT "Building the Windows Installer package"
  VERBATIM)
add_custom_target(tallyo47_windows_msi ALL DEPENDS ${TALLYO_WINDOWS_MSI})

# Signing, which tools/dist does when given a certificate, made its own step: the signed exe goes
# into the zip and the package again (packaging/windows/sign_packages.py). This build's inputs to
# it are written down here, once; the certificate comes from the environment.
set(TALLYO_SIGN_WINDOWS_PACKAGES ${CMAKE_BINARY_DIR}/packaging/sign-windows-packages)
file(CONFIGURE OUTPUT ${TALLYO_SIGN_WINDOWS_PACKAGES} @ONLY CONTENT [[
#!/bin/sh
# sign-windows-packages OUT_DIR: this build's Windows zip and package, signed, into OUT_DIR.
# Made by cmake/Package.cmake; see packaging/windows/sign_packages.py.
exec "@Python3_EXECUTABLE@" "@PROJECT_SOURCE_DIR@/packaging/windows/sign_packages.py" "@TALLYO_WINDOWS_I686_EXE@" \
  "@TALLYO_WINDOWS_ZIP@" "@msi_stage@" "@PROJECT_VERSION@" "@TALLYO_HOME_PAGE@" "$@"
]])
file(CHMOD ${TALLYO_SIGN_WINDOWS_PACKAGES} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
