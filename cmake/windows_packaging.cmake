# The Windows release: a zip made by `cpack` in the Windows build folder, holding a folder
# zarnovik-VERSION-windows-x86_64 with the exe, the licence and a short README for players.
install(TARGETS zarnovik RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# With Windows' line ends, which every editor there shows.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/windows/README.txt)
file(READ ${PROJECT_SOURCE_DIR}/doc/windows/README.txt zarnovik_windows_readme)
string(REPLACE "\n" "\r\n" zarnovik_windows_readme "${zarnovik_windows_readme}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/README.txt "${zarnovik_windows_readme}")
install(FILES ${PROJECT_BINARY_DIR}/doc/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zarnovik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zarnovik-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
