# WebAssembly for the browser with Debian's emscripten. Its JavaScript tools need the Node
# modules Debian installs, where a Node not from Debian does not look: every compile and link is
# run with NODE_PATH pointing there.
set(TALLYO_EMSCRIPTEN_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${TALLYO_EMSCRIPTEN_NODE_PATH})
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TALLYO_EMSCRIPTEN_NODE_PATH})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TALLYO_EMSCRIPTEN_NODE_PATH})
endforeach()
