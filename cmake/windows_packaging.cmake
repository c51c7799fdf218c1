# The Windows release: a zip made by `cpack` in the Windows build folder, holding a folder
# zarnovik-VERSION-windows-x86_64 with the exe, the licence and a short README for players.
install(TARGETS zarnovik RUNTIME DESTINATION .)
# The texts with Windows' line ends, which every editor there shows.
foreach(text IN ITEMS "LICENSE;LICENSE.txt" "doc/windows/README.txt;README.txt")
  list(GET text 0 source)
  list(GET text 1 name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  file(READ ${PROJECT_SOURCE_DIR}/${source} zarnovik_text)
  string(REPLACE "\n" "\r\n" zarnovik_text "${zarnovik_text}")
  file(WRITE ${PROJECT_BINARY_DIR}/doc/${name} "${zarnovik_text}")
  install(FILES ${PROJECT_BINARY_DIR}/doc/${name} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zarnovik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME zarnovik-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
