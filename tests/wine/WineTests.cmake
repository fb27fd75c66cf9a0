# The end-to-end tests a second time, against the Windows twin (x86_64 Tallyo_47.exe) under
# wine64: CTest tests "wine.<Suite>.<Test>", all sharing one prefix and one warm wineserver that
# the fixture tests wine.prefix-up and wine.prefix-down make and stop around them.
# Included by tests/e2e/CMakeLists.txt when TALLYO_WINDOWS_X86_64_EXE names the twin.

find_program(TALLYO_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TALLYO_WINE64 wine64)
if(NOT TALLYO_WINE64)
  message(WARNING "wine64 not found: the Windows twin is not tested end to end")
  return()
endif()
get_filename_component(tallyo_wine_dir ${TALLYO_WINE64} DIRECTORY)

set(TALLYO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
set(tallyo_wine_scripts ${PROJECT_SOURCE_DIR}/tests/wine)

add_test(NAME wine.prefix-up COMMAND ${tallyo_wine_scripts}/prefix-up ${TALLYO_WINE_PREFIX})
add_test(NAME wine.prefix-down COMMAND ${tallyo_wine_scripts}/prefix-down ${TALLYO_WINE_PREFIX})
set_tests_properties(wine.prefix-up PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 180)
set_tests_properties(wine.prefix-down PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
set_tests_properties(wine.prefix-up wine.prefix-down PROPERTIES
  ENVIRONMENT "WINE_DIR=${tallyo_wine_dir}"
  LABELS wine)

# tallyo47_wine_test(<target>): the tests of an end-to-end binary, run against the twin.
# They take turns (RESOURCE_LOCK), while Linux tests may run beside them: every program Wine
# starts joins the one default Windows desktop of the wineserver, which holds one cursor and
# one button state for all of them, so two tests at once would move each other's pointer.
# (One value per property: gtest_discover_tests splits lists. The harness finds wine64 itself.)
function(tallyo47_wine_test name)
  if(TARGET tallyo47_windows_x86_64)
    add_dependencies(${name} tallyo47_windows_x86_64)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "wine."
    EXTRA_ARGS "wine:${TALLYO_WINDOWS_X86_64_EXE}"
    DISCOVERY_MODE POST_BUILD
    PROPERTIES
      TIMEOUT 90
      ENVIRONMENT "WINEPREFIX=${TALLYO_WINE_PREFIX}"
      FIXTURES_REQUIRED wine_prefix
      RESOURCE_LOCK wine_desktop
      LABELS wine)
endfunction()
