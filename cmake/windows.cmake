# The Windows build (preset windows, toolchain cmake/toolchains/mingw-w64.cmake). Every program
# is linked statically, so that it needs none of mingw's DLLs: the game's zip holds the exe
# alone, and wine runs the tests without a DLL path. The release exe is stripped as well.
add_link_options(-static)
# The same sources make the same bytes: no link time in the header (nor its checksum, which
# covers it).
add_link_options(-Wl,--no-insert-timestamp)
# The exe's resources (src/windows/resources), compiled by mingw's windres.
enable_language(RC)
# What the exe's version information and the installer say of the game and its makers.
set(ZARNOVIK_DESCRIPTION "Zarnovik, an arcade game of chasers and wrecks")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZARNOVIK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright (\\(c\\) )?[0-9, -]+" "" ZARNOVIK_MAKERS "${ZARNOVIK_COPYRIGHT}")
# The icon, drawn at build time (src/windows), for the exe and the installer alike.
set(ZARNOVIK_ICON ${PROJECT_BINARY_DIR}/src/windows/zarnovik.ico)
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  add_link_options(-s)
endif()

# GoogleTest from Debian's sources (package googletest), built with mingw like everything else.
function(zarnovik_add_windows_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The win32 thread model has no std::mutex, which GoogleTest's Notification is made of.
  target_compile_options(gtest PUBLIC "SHELL:-include \"${PROJECT_SOURCE_DIR}/cmake/gtest_notification.hpp\"")
endfunction()
