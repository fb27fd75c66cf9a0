# The web page, built beside the Linux program from the same source as the web preset builds it
# (Emscripten's toolchain in a build of its own), so that tools/build makes it and its tests run
# with the others; and the zip of its site, which tools/dist ships.
include(ExternalProject)

set(dir ${CMAKE_BINARY_DIR}/web)
set(TALLYO_WEB_SITE ${dir}/site)
set(TALLYO_WEB_SINGLE ${dir}/Tallyo_47.html)
ExternalProject_Add(tallyo47_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${dir}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-emscripten.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DTALLYO_TESTS=OFF
    -DTALLYO_WERROR=${TALLYO_WERROR}
    -DTALLYO_HOME_HOST=${TALLYO_HOME_HOST}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${TALLYO_WEB_SITE}/index.html ${TALLYO_WEB_SINGLE}
  USES_TERMINAL_BUILD ON)

set(TALLYO_WEB_ZIP ${CMAKE_BINARY_DIR}/packages/Tallyo_47-${PROJECT_VERSION}-web.zip)
set(stage ${CMAKE_BINARY_DIR}/packaging/web)
set(zip_root Tallyo_47-${PROJECT_VERSION}-web)
add_custom_command(OUTPUT ${TALLYO_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${CMAKE_BINARY_DIR}/packages
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TALLYO_WEB_SITE} ${stage}/${zip_root}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TALLYO_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
          ${CMAKE_COMMAND} -E tar cf ${TALLYO_WEB_ZIP} --format=zip --mtime=2026-12-16 ${zip_root}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS tallyo47_web ${TALLYO_WEB_SITE}/index.html
  COMMENT "Zipping the web site")
add_custom_target(tallyo47_web_zip ALL DEPENDS ${TALLYO_WEB_ZIP})
