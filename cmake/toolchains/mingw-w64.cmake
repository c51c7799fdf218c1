# Cross-building for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64).
# The win32 thread model: nothing here starts a thread of its own, and the posix model would link
# winpthreads into the exe, with imports such as SetThreadContext and SuspendThread that
# antivirus heuristics dislike. GoogleTest is given what it lacks there (cmake/windows.cmake).
# (C is there only for GoogleTest's own project.) The programs built run here under wine,
# ctest's emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARNOVIK_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARNOVIK_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZARNOVIK_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${ZARNOVIK_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZARNOVIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# wine, in a prefix of the build folder: see wine-emulator.sh.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-emulator.sh ${CMAKE_BINARY_DIR}/wine)
