# The Windows build's end-to-end tests, and scripts/bench-windows's measurements, run natively:
# the driver's pseudo-terminal and terminal emulator are Linux's. They come from a native build
# of this same tree inside the Windows build folder (host/), made with the host's compiler, and
# run from this ctest with the Windows programs named in their environment. The host build is
# stepped into only when a file of the tree it is made from has changed since its last build,
# not on every build of the Windows tree.
include(ExternalProject)
set(ZARNOVIK_HOST_BUILD_DIR ${PROJECT_BINARY_DIR}/host)
set(zarnovik_host_inputs ${PROJECT_SOURCE_DIR}/CMakeLists.txt)
foreach(folder src driver tests tools stress cmake doc)
  file(GLOB_RECURSE zarnovik_folder_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*)
  list(APPEND zarnovik_host_inputs ${zarnovik_folder_inputs})
endforeach()
ExternalProject_Add(zarnovik_host_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ZARNOVIK_HOST_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZARNOVIK_BUILD_TESTS=ON -DZARNOVIK_WARNINGS_AS_ERRORS=${ZARNOVIK_WARNINGS_AS_ERRORS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ZARNOVIK_HOST_BUILD_DIR} --target windows_e2e_tests zarnovik_windows_measure --parallel 8
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
ExternalProject_Add_StepDependencies(zarnovik_host_tests build ${zarnovik_host_inputs})

# The emulator of the toolchain file: its script, then the prefix.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 ZARNOVIK_WINE_EMULATOR)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 ZARNOVIK_WINE_PREFIX)
function(zarnovik_add_host_test name filter)
  add_test(NAME ${name}
           COMMAND ${ZARNOVIK_HOST_BUILD_DIR}/tests/windows_e2e/windows_e2e_tests --gtest_filter=${filter})
  # All a filter's cases in one test: the key driver's take about 18 s on a loaded machine.
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "ZARNOVIK_WINE_EMULATOR=${ZARNOVIK_WINE_EMULATOR};ZARNOVIK_WINE_PREFIX=${ZARNOVIK_WINE_PREFIX};ZARNOVIK_WINDOWS_GAME=$<TARGET_FILE:zarnovik>;ZARNOVIK_WINDOWS_KEY_DRIVER=$<TARGET_FILE:zarnovik_key_driver>")
endfunction()
