# GoogleTest and zarnovik_add_test, the one way a folder declares a test binary: included by
# each folder that has tests (tests/, tests/reference/, stress/). GoogleTest comes from Debian's
# package natively, and is built from its sources for the browser (web.cmake) and for Windows
# (windows.cmake); those builds make real targets, which a second including folder finds made.
if(NOT TARGET GTest::gtest)
  if(EMSCRIPTEN)
    zarnovik_add_web_googletest()
  elseif(WIN32)
    zarnovik_add_windows_googletest()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
include(GoogleTest)

# A test binary, each of its cases registered with CTest. TIMEOUT is the seconds a case may take
# before CTest ends it as failed (a hung case fails by name, and the run goes on): 30 by
# default, where almost every unit case takes under 2 s, natively and under the sanitizers;
# binaries with slower cases ask for more (end-to-end cases, which play the game behind a
# pseudo-terminal, take up to 7 s). ENVIRONMENT is one NAME=VALUE set for each case. In the
# browser build a binary runs in node as one test.
function(zarnovik_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;ENVIRONMENT" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 30)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  zarnovik_set_options(${name})
  if(EMSCRIPTEN)
    zarnovik_register_web_test(${name} ${ARG_TIMEOUT})
  else()
    set(properties TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENVIRONMENT)
      list(APPEND properties ENVIRONMENT ${ARG_ENVIRONMENT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES ${properties})
  endif()
endfunction()
