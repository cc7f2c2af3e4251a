# Our own code is compiled with warnings on; third-party headers come in as system includes.
# With DOVRIN_WERROR (test.sh and CI) they are errors.
function(dovrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
  if(DOVRIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library of ours: sources listed explicitly, warnings on.
function(dovrin_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  dovrin_warnings(${target})
endfunction()

# A library of the Qt-free core: no Qt code generators run on it, and it must not link Qt.
function(dovrin_core_library target)
  dovrin_library(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# A GoogleTest executable registered with CTest. Its main (tests/support/TestMain.cpp) runs
# every test in UTC with Qt offscreen; ENV adds variables for the test processes; PREFIX goes
# before each test's name (one source built twice, for two environments). Every test links the
# Qt-free test doubles; window tests add dovrin_test_support_ui to LIBS, so the core's tests stay
# without Qt.
function(dovrin_test target)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} dovrin_test_support_core GTest::gtest)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  dovrin_warnings(${target})
  if(ARG_ENV)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_PREFIX}"
      PROPERTIES ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_PREFIX}")
  endif()
endfunction()

# A benchmark program: not built by default, part of the "benchmarks" target.
function(dovrin_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  dovrin_warnings(${target})
  add_dependencies(benchmarks ${target})
endfunction()
