# A plain configure shows warnings but never makes them errors, so that a newer compiler's new
# warning cannot stop someone building a release. The tests are left out, which spares the
# configure GoogleTest and the Windows builds; nothing is compiled.
#
#   cmake -DSOURCE_DIR=<source tree> -DSCRATCH_DIR=<scratch build dir> -P plain_configure.cmake
file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH_DIR} -DTALLYO_TESTS=OFF
          -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the plain configure failed:\n${output}")
endif()

file(STRINGS ${SCRATCH_DIR}/CMakeCache.txt werror REGEX "^TALLYO_WERROR:")
if(NOT werror STREQUAL "TALLYO_WERROR:BOOL=OFF")
  message(FATAL_ERROR "TALLYO_WERROR in a plain configure: '${werror}', expected OFF")
endif()

file(READ ${SCRATCH_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
if(count EQUAL 0)
  message(FATAL_ERROR "no compile commands in ${SCRATCH_DIR}/compile_commands.json")
endif()
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON command GET "${commands}" ${index} command)
  string(JSON file GET "${commands}" ${index} file)
  if(command MATCHES " -Werror( |$)")
    message(FATAL_ERROR "${file} is compiled with -Werror: ${command}")
  endif()
  if(file MATCHES "\\.cpp$" AND NOT command MATCHES " -Wall -Wextra ")
    message(FATAL_ERROR "${file} is compiled without the warnings: ${command}")
  endif()
endforeach()
message(STATUS "${count} compile commands, warnings on and none of them errors")
