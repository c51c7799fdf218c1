# Where `cmake --install` (and so the package) puts the game: the binary and its manual page,
# in the places GNUInstallDirs names, or the binary under games/ as Debian keeps its games.
include(GNUInstallDirs)

option(ZARNOVIK_INSTALL_GAMES_DIR "Install the binary into games/ under the prefix instead of bin/" OFF)
if(ZARNOVIK_INSTALL_GAMES_DIR)
  set(ZARNOVIK_INSTALL_BINDIR games)
else()
  set(ZARNOVIK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
endif()

# The page in doc/ stays readable with `man -l`; the installed copy takes the version of the
# project, so that the two cannot drift apart.
set(ZARNOVIK_MANUAL_SOURCE ${PROJECT_SOURCE_DIR}/doc/zarnovik.6)
set(ZARNOVIK_MANUAL_PAGE ${PROJECT_BINARY_DIR}/doc/zarnovik.6)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZARNOVIK_MANUAL_SOURCE})
file(READ ${ZARNOVIK_MANUAL_SOURCE} zarnovik_manual_text)
string(REGEX REPLACE "\"zarnovik [0-9][0-9.]*\"" "\"zarnovik ${PROJECT_VERSION}\"" zarnovik_manual_text
       "${zarnovik_manual_text}")
# Written only when it changed (no @-substitution: the page draws wrecks as "@").
set(zarnovik_manual_old "")
if(EXISTS ${ZARNOVIK_MANUAL_PAGE})
  file(READ ${ZARNOVIK_MANUAL_PAGE} zarnovik_manual_old)
endif()
if(NOT zarnovik_manual_old STREQUAL zarnovik_manual_text)
  file(WRITE ${ZARNOVIK_MANUAL_PAGE} "${zarnovik_manual_text}")
endif()

install(TARGETS zarnovik RUNTIME DESTINATION ${ZARNOVIK_INSTALL_BINDIR})
install(FILES ${ZARNOVIK_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
