# The end-to-end tests again against the Windows programs under Wine: "wine.<Suite>.<Test>"
# against the x86_64 twin under wine64, and "wine32.<Suite>.<Test>" against the i686 release,
# the file users get, under Debian's 32-bit Wine (through qemu where the kernel runs no 32-bit
# code). Each set shares one prefix and one warm wineserver of its own, which its fixture tests
# <set>.prefix-up and <set>.prefix-down make and stop around it.
# Included by tests/e2e/CMakeLists.txt when TALLYO_WINDOWS_X86_64_EXE names the twin.

find_program(TALLYO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TALLYO_WINE64 wine64)
if(NOT TALLYO_WINE64)
  message(WARNING "wine64 not found: the Windows programs are not tested end to end")
  return()
endif()
get_filename_component(tallyo_wine_dir ${TALLYO_WINE64} DIRECTORY)
set(tallyo_wine_scripts ${PROJECT_SOURCE_DIR}/tests/wine)

# The sets: name, executable, the target that builds it.
set(tallyo_wine_sets wine)
set(tallyo_wine_exe_wine ${TALLYO_WINDOWS_X86_64_EXE})
set(tallyo_wine_target_wine tallyo47_windows_x86_64)
if(DEFINED TALLYO_WINDOWS_I686_EXE)
  # Always registered: where this machine cannot run i386 code, the tests say so and skip.
  list(APPEND tallyo_wine_sets wine32)
  set(tallyo_wine_exe_wine32 ${TALLYO_WINDOWS_I686_EXE})
  set(tallyo_wine_target_wine32 tallyo47_windows_i686)
endif()

foreach(set IN LISTS tallyo_wine_sets)
  set(prefix ${CMAKE_BINARY_DIR}/${set}/prefix)
  add_test(NAME ${set}.prefix-up COMMAND ${tallyo_wine_scripts}/prefix-up ${prefix} ${tallyo_wine_exe_${set}})
  add_test(NAME ${set}.prefix-down COMMAND ${tallyo_wine_scripts}/prefix-down ${prefix})
  set_tests_properties(${set}.prefix-up PROPERTIES FIXTURES_SETUP ${set}_prefix TIMEOUT 240)
  set_tests_properties(${set}.prefix-down PROPERTIES FIXTURES_CLEANUP ${set}_prefix TIMEOUT 60)
  set_tests_properties(${set}.prefix-up ${set}.prefix-down PROPERTIES
    ENVIRONMENT "WINE_DIR=${tallyo_wine_dir}"
    LABELS ${set})
endforeach()

# tallyo47_wine_test(<target>): the tests of an end-to-end binary, run against each Windows
# program. Within a set they take turns (RESOURCE_LOCK), while Linux tests and the other set may
# run beside them: every program Wine starts joins the one default Windows desktop of its
# wineserver, which holds one cursor and one button state for all of them, so two tests on one
# server would move each other's pointer. Under emulation the release starts and answers a few
# times slower than the twin, hence its longer time-out.
# SERIAL_UNDER_EMULATION: the release's tests of the binary run with nothing beside them. Calls
# from another process into the emulated program (a screen reader's, through Wine's RPC) fail
# with RPC_S_SERVER_UNAVAILABLE when the machine is loaded, as a full parallel run loads it.
# (One value per property: gtest_discover_tests splits lists. The harness finds the loader.)
function(tallyo47_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SERIAL_UNDER_EMULATION" "" "")
  foreach(set IN LISTS tallyo_wine_sets)
    if(TARGET ${tallyo_wine_target_${set}})
      add_dependencies(${name} ${tallyo_wine_target_${set}})
    endif()
    set(timeout 90)
    set(serial FALSE)
    if(set STREQUAL "wine32")
      set(timeout 240)
      set(serial ${ARG_SERIAL_UNDER_EMULATION})
    endif()
    gtest_discover_tests(${name}
      TEST_PREFIX "${set}."
      EXTRA_ARGS "wine:${tallyo_wine_exe_${set}}"
      DISCOVERY_MODE POST_BUILD
      PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/${set}/prefix"
        FIXTURES_REQUIRED ${set}_prefix
        RESOURCE_LOCK ${set}_desktop
        RUN_SERIAL ${serial}
        LABELS ${set})
  endforeach()
endfunction()
