# What `cmake --install` puts on a Linux desktop beside the program: its menu entry, icons and
# AppStream metadata under one id, a manual page, and the copyright and changelog a package
# carries. Files that need the version, the home host or the licence are made at configure time;
# the compressed ones at build time.
set(TALLYO_APP_ID org.tallyo47.Tallyo47)
set(TALLYO_HOME_PAGE "http://${TALLYO_HOME_HOST}/Morvik.html")
set(TALLYO_MAINTAINER "Tallyo_47 maintainers <maintainers@tallyo47.example>"
    CACHE STRING "Name and address of who answers for the packages")
include(${PROJECT_SOURCE_DIR}/cmake/ProgramLicence.cmake)

set(resources ${PROJECT_SOURCE_DIR}/resources)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(made ${CMAKE_BINARY_DIR}/packaging)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/tallyo47)

install(FILES ${resources}/${TALLYO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${resources}/tallyo47.png DESTINATION ${icons}/32x32/apps RENAME ${TALLYO_APP_ID}.png)
foreach(size 128 256)
  install(FILES ${resources}/tallyo47-${size}.png DESTINATION ${icons}/${size}x${size}/apps
          RENAME ${TALLYO_APP_ID}.png)
endforeach()
install(FILES ${resources}/tallyo47.svg DESTINATION ${icons}/scalable/apps RENAME ${TALLYO_APP_ID}.svg)

# The screenshot the metadata names, kept beside the program for offline readers; the metadata
# gives its size, read from the PNG's header.
file(READ ${resources}/screenshots/board.png png_size OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING ${png_size} 0 8 width_hex)
string(SUBSTRING ${png_size} 8 8 height_hex)
math(EXPR TALLYO_SCREENSHOT_WIDTH "0x${width_hex}")
math(EXPR TALLYO_SCREENSHOT_HEIGHT "0x${height_hex}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${resources}/screenshots/board.png)
configure_file(${resources}/${TALLYO_APP_ID}.metainfo.xml.in ${made}/${TALLYO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${made}/${TALLYO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${resources}/screenshots/board.png DESTINATION ${CMAKE_INSTALL_DATADIR}/tallyo47/screenshots)

# The copyright file: the program's licence, then the notices of the recordings and of the
# captions' font built in, in full.
file(READ ${resources}/recordings/LICENSES/README TALLYO_RECORDINGS_NOTE)
file(READ ${resources}/recordings/LICENSES/festival.copyright TALLYO_FESTIVAL_NOTICE)
file(READ ${resources}/recordings/LICENSES/festvox-ru.copyright TALLYO_FESTVOX_RU_NOTICE)
file(READ ${resources}/fonts/LICENSES/README TALLYO_FONT_NOTE)
file(READ ${resources}/fonts/LICENSES/liberation-fonts.copyright TALLYO_FONT_NOTICE)
configure_file(${packaging}/copyright.in ${made}/copyright @ONLY)
configure_file(${packaging}/changelog.in ${made}/changelog @ONLY)
install(FILES ${made}/copyright DESTINATION ${docdir})

# Compressed without a name or time stamp, so the same input gives the same bytes.
function(tallyo_gzip plain packed)
  set(script "import gzip, sys; open(sys.argv[2], 'wb').write(gzip.compress(open(sys.argv[1], 'rb').read(), 9, mtime=0))")
  add_custom_command(OUTPUT ${packed} COMMAND ${Python3_EXECUTABLE} -c "${script}" ${plain} ${packed}
                     DEPENDS ${plain} VERBATIM)
endfunction()
tallyo_gzip(${made}/changelog ${made}/changelog.gz)
tallyo_gzip(${resources}/tallyo47.1 ${made}/tallyo47.1.gz)
add_custom_target(tallyo47_packed_docs ALL DEPENDS ${made}/changelog.gz ${made}/tallyo47.1.gz)
install(FILES ${made}/changelog.gz DESTINATION ${docdir})
install(FILES ${made}/tallyo47.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# An autostart entry, ready for a school to copy into /etc/xdg/autostart: the kiosk board at
# every login.
install(FILES ${resources}/autostart/${TALLYO_APP_ID}-autostart.desktop DESTINATION ${docdir}/examples)
