# The web page: the program under the web backend (platform/web), compiled to WebAssembly. The
# stored form is built in, as on Linux; the captions' font and the recordings, compressed
# losslessly, travel beside it so that the board is painted before they arrive. Two ways to ship
# it: site/ for any static web server, and Tallyo_47.html, one file that needs no other.
include(cmake/EmbedResources.cmake)

find_program(TALLYO_FLAC flac REQUIRED)
include(cmake/BuiltInFont.cmake)
# Debian's interpreter, where python3-fonttools loads.
find_program(TALLYO_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The captions' font cut down to the characters the board draws (see cmake/web_font.py).
set(web_font ${CMAKE_BINARY_DIR}/resources/TallyoSans-Bold.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${TALLYO_SYSTEM_PYTHON3} ${PROJECT_SOURCE_DIR}/cmake/web_font.py ${TALLYO_BUILT_IN_FONT} ${web_font}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web_font.py ${TALLYO_BUILT_IN_FONT}
  COMMENT "Cutting the captions' font down for the web page")

# What the page carries inside the program: the stored form, and for each recording its name,
# by which the page's sound service finds the recording itself. The captions' font travels
# beside the program, as the recordings do: the opening picture has no text, and the program
# is painted sooner for not carrying it.
set(web_resources "")
set(recording_names_dir ${CMAKE_BINARY_DIR}/resources/recording-names)
set(flac_dir ${CMAKE_BINARY_DIR}/resources/flac)
set(flacs "")
list(LENGTH TALLYO_RESOURCES count)
set(index 0)
while(index LESS count)
  tallyo_resource_entry(TALLYO_RESOURCES ${index})
  if(type STREQUAL "WAVE")
    file(WRITE ${recording_names_dir}/${name} "${name}")
    list(APPEND web_resources WAVE ${name} ${language} ${recording_names_dir}/${name})
    add_custom_command(OUTPUT ${flac_dir}/${name}.flac
      COMMAND ${CMAKE_COMMAND} -E make_directory ${flac_dir}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/recording_to_flac.py ${TALLYO_FLAC}
              ${file} ${flac_dir}/${name}.flac
      DEPENDS ${PROJECT_SOURCE_DIR}/cmake/recording_to_flac.py ${file})
    list(APPEND flacs ${flac_dir}/${name}.flac)
  elseif(type STREQUAL "RCDATA")
    list(APPEND web_resources ${type} ${name} ${language} ${file})
  endif()
  math(EXPR index "${index} + 4")
endwhile()

add_library(tallyo_web_resources OBJECT
  platform/posix/Resources.cpp
  platform/FormResource.cpp)
target_include_directories(tallyo_web_resources PUBLIC platform platform/posix)
target_link_libraries(tallyo_web_resources PUBLIC tallyo_warnings)
tallyo_embed_resources(tallyo_web_resources RESOURCES ${web_resources})
add_dependencies(tallyo_web_resources tallyo_stored_form)

add_library(tallyo_web OBJECT
  platform/posix/Main.cpp
  platform/web/BeforeMain.cpp
  platform/web/WebWindow.cpp
  platform/web/WebCanvas.cpp
  platform/web/WebKeys.cpp
  platform/web/WebSound.cpp
  platform/web/WebShell.cpp)
target_include_directories(tallyo_web PUBLIC platform platform/posix platform/web)
target_link_libraries(tallyo_web PUBLIC tallyo_warnings)

# The form layer throws its errors, which the page shows as the desktop does. Compiled for size:
# the wasm is what the page waits for before its first picture, and nothing in it is heavy work.
foreach(target tallyo_vcl tallyo_program tallyo_web tallyo_web_resources)
  target_compile_options(${target} PRIVATE -fwasm-exceptions -Os)
endforeach()

# The opening picture as the program paints it, written out while the page is built (see
# platform/web/OpeningPicture.cpp): the program on the headless backend, run by Node.
add_library(tallyo_picture_headless OBJECT platform/headless/HeadlessBackend.cpp)
target_include_directories(tallyo_picture_headless PUBLIC platform platform/headless)
target_link_libraries(tallyo_picture_headless PUBLIC tallyo_warnings)
add_executable(tallyo47_opening_picture platform/web/OpeningPicture.cpp)
set_target_properties(tallyo47_opening_picture PROPERTIES OUTPUT_NAME opening_picture SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_include_directories(tallyo47_opening_picture PRIVATE ${PROJECT_SOURCE_DIR})
foreach(target tallyo_picture_headless tallyo47_opening_picture)
  target_compile_options(${target} PRIVATE -fwasm-exceptions)
endforeach()
target_link_libraries(tallyo47_opening_picture PRIVATE tallyo_program tallyo_vcl tallyo_web_resources
                      tallyo_picture_headless)
target_link_options(tallyo47_opening_picture PRIVATE -fwasm-exceptions -sENVIRONMENT=node -sGLOBAL_BASE=65536
                    -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
set(opening_picture ${CMAKE_BINARY_DIR}/opening_picture.json)
add_custom_command(OUTPUT ${opening_picture}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:tallyo47_opening_picture> > ${opening_picture}
  DEPENDS tallyo47_opening_picture
  COMMENT "Writing out the opening picture for the page to paint first")

set(web_js ${PROJECT_SOURCE_DIR}/platform/web/js)
# The page's scripts that paint the opening picture on its first frame and keep the input that
# comes before the program, run as the page is read (see cmake/web_page.py); the rest, which
# work with the program, come in the program's own script.
set(web_scripts ${web_js}/page.js ${web_js}/files.js ${web_js}/canvas.js ${web_js}/early_input.js ${web_js}/start.js)
set(program_scripts ${web_js}/accessible.js ${web_js}/sound.js ${web_js}/input.js)
# The resource calls tell a name from a small number by its address, as on Windows, where no data
# lies in the first 64 KiB; wasm memory starts its data at 1 KiB unless told otherwise.
set(web_link_options -fwasm-exceptions -Os -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=ccall,callMain
    -sGLOBAL_BASE=65536
    "SHELL:--js-library ${web_js}/library.js")
foreach(script ${program_scripts})
  list(APPEND web_link_options "SHELL:--pre-js ${script}")
endforeach()

# One program for both pages: the site has its wasm beside it, the one-file page inside it.
add_executable(tallyo47_web_program app/Tallyo47.cpp)
set_target_properties(tallyo47_web_program PROPERTIES OUTPUT_NAME tallyo47 SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program
                      LINK_DEPENDS "${program_scripts};${web_js}/library.js")
target_compile_options(tallyo47_web_program PRIVATE -fwasm-exceptions -Os)
target_link_libraries(tallyo47_web_program PRIVATE tallyo_program tallyo_vcl tallyo_web tallyo_web_resources)
target_link_options(tallyo47_web_program PRIVATE ${web_link_options})

set(page_dir ${PROJECT_SOURCE_DIR}/platform/web/page)
set(page_files ${page_dir}/index.html ${page_dir}/sw.js ${page_dir}/manifest.webmanifest)
# The manifest's icons: Android takes the 192 and 512 pixel PNGs, and shapes the maskable ones.
set(icons ${PROJECT_SOURCE_DIR}/resources/tallyo47.svg)
foreach(icon 128 192 256 512 maskable-192 maskable-512)
  list(APPEND icons ${PROJECT_SOURCE_DIR}/resources/tallyo47-${icon}.png)
endforeach()
set(TALLYO_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(TALLYO_WEB_SINGLE ${CMAKE_BINARY_DIR}/Tallyo_47.html)
string(REPLACE ";" "," web_scripts_argument "${web_scripts}")
set(program $<TARGET_FILE:tallyo47_web_program> $<TARGET_FILE_DIR:tallyo47_web_program>/tallyo47.wasm
            ${web_font})
set(page_parts ${flac_dir} ${opening_picture} ${web_scripts_argument})
add_custom_command(OUTPUT ${TALLYO_WEB_SITE}/index.html
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/web_page.py site ${TALLYO_WEB_SITE} ${page_dir}
          ${program} ${page_parts} ${icons}
  DEPENDS tallyo47_web_program ${PROJECT_SOURCE_DIR}/cmake/web_page.py ${page_files} ${icons} ${flacs}
          ${web_font} ${opening_picture} ${web_scripts}
  COMMENT "Putting the site together")
add_custom_command(OUTPUT ${TALLYO_WEB_SINGLE}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/web_page.py single ${TALLYO_WEB_SINGLE} ${page_dir}
          ${program} ${page_parts} ${PROJECT_SOURCE_DIR}/resources/tallyo47-128.png
  DEPENDS tallyo47_web_program ${PROJECT_SOURCE_DIR}/cmake/web_page.py ${page_files} ${flacs}
          ${web_font} ${opening_picture} ${web_scripts} ${PROJECT_SOURCE_DIR}/resources/tallyo47-128.png
  COMMENT "Putting the one-file page together")
add_custom_target(tallyo47_web_pages ALL DEPENDS ${TALLYO_WEB_SITE}/index.html ${TALLYO_WEB_SINGLE})
