# The Windows release, made by `cpack` in the Windows build folder: a portable zip holding a
# folder zarnovik-VERSION-windows-x86_64 with the exe, the licence and a short README for
# players; an installer, zarnovik-VERSION-windows-x86_64.msi, made from the same files by
# Debian's wixl (package wixl); and SHA256SUMS for both, which winget and Scoop check.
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
# No strip here: the link strips the exe already, and strip would write the time into its
# header, so the exe in the zip would not be the build's.
set(CPACK_STRIP_FILES OFF)

# The installer and the checksums, once the zip is made (cmake/windows_installer.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows_installer.cmake)
find_program(ZARNOVIK_WIXL wixl)
set(CPACK_ZARNOVIK_WIXL "${ZARNOVIK_WIXL}")
set(CPACK_ZARNOVIK_ICON ${ZARNOVIK_ICON})
set(CPACK_ZARNOVIK_INSTALLER_SOURCE ${PROJECT_BINARY_DIR}/zarnovik.wxs)
# One upgrade code for every version, so that a newer installer replaces an older one; the
# product code follows from the version, so the same version installs as the same product.
set(ZARNOVIK_UPGRADE_CODE 8C1F4E2A-6B3D-4F5E-9A7C-0D2E4F6A8B1C)
string(UUID ZARNOVIK_PRODUCT_CODE NAMESPACE ${ZARNOVIK_UPGRADE_CODE}
       NAME "zarnovik ${PROJECT_VERSION}" TYPE SHA1 UPPER)
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_installer.wxs.in ${CPACK_ZARNOVIK_INSTALLER_SOURCE} @ONLY)
include(CPack)
