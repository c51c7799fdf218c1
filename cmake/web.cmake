# The emscripten build. ProgramEnd is a C++ exception that must unwind to main, and the tests
# catch exceptions too: without -fexceptions at compile and at link time emscripten aborts at
# the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Built for speed across all its objects: in Chromium a frame of play at 1630 chasers took about
# 4 to 6 times the native build's time at -Oz and 2 to 3.5 times at -O2, for 1.7 KB more gzip
# (scripts/bench-web measures the ratio and the size).
# Every class linked in is known at link time (hidden, in one LTO unit), so a virtual call with
# one implementation in the module becomes a plain call: the web console keeps the console's
# default size, so the whole wait for a larger device, which only a terminal or a window needs,
# drops out of the page's module (2.8 KB gzip). The virtual functions that no call can reach
# then go too (0.2 KB).
# Linked at -O3 rather than -O2 for emscripten's dead-code pass over the module and its glue
# together, which runs from -O3 only: 1 KB less gzip, the frame as fast. A link at -Oz saves
# 0.4 KB more but runs wasm-opt for size over the frame's code too (1.33 times native).
add_compile_options(-O2 -flto -fwhole-program-vtables -fvirtual-function-elimination
                    -fvisibility=hidden)
# Nothing asks a type for its name or casts down at run time: the type information exceptions
# need is made all the same, the rest (std::function's target type and its mangled name, say)
# is 0.3 KB gzip less.
add_compile_options(-fno-rtti)
add_link_options(-O3 -flto -fwhole-program-vtables -fvirtual-function-elimination)

# GoogleTest from Debian's sources (package googletest), built with em++ like everything else.
# No threads: the tests run in node, one process per test binary.
function(zarnovik_add_web_googletest)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()

# A program run by node rather than a page: node reads the .wasm beside the .js itself (not
# through fetch, which node 18 and later have but cannot use on a file path).
function(zarnovik_run_in_node target)
  target_link_options(${target} PRIVATE -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node)
endfunction()

# A test binary runs in node as one test: discovering the cases would mean running the
# binary at build time, which a cross build cannot. Its time limit is a case's, doubled: the
# whole binary takes under a second.
function(zarnovik_register_web_test name timeout)
  zarnovik_run_in_node(${name})
  add_test(NAME ${name} COMMAND ${name})
  math(EXPR binary_timeout "2 * ${timeout}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${binary_timeout})
endfunction()
