# Where `cmake --install` and the Debian package put the game: the binary and its manual
# page, in the places GNUInstallDirs names, or the binary under games/ as Debian keeps its
# games. The package always takes games/ and adds its changelog and copyright file: it
# installs the components named in packaging.cmake, which a plain `cmake --install` leaves out.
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

# Debian wants manual pages and changelogs compressed at the highest level, without the
# name and time that would make two builds differ (gzip -9n); man reads the .gz just as well.
# Compressed while configuring, like the page itself, so that an install after building only
# the game (as scripts/play does) finds them.
function(zarnovik_write_gzipped_file source output)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()
zarnovik_write_gzipped_file(${ZARNOVIK_MANUAL_PAGE} ${ZARNOVIK_MANUAL_PAGE}.gz)
# A package made by the project itself is a native one: its changelog is changelog.gz.
set(ZARNOVIK_CHANGELOG ${PROJECT_SOURCE_DIR}/doc/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZARNOVIK_CHANGELOG})
zarnovik_write_gzipped_file(${ZARNOVIK_CHANGELOG} ${PROJECT_BINARY_DIR}/doc/changelog.gz)

install(TARGETS zarnovik RUNTIME DESTINATION ${ZARNOVIK_INSTALL_BINDIR} COMPONENT program)
# Stripped as a player's copy should be, without `cmake --install --strip` (which strips it too).
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZARNOVIK_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zarnovik>\")"
          COMPONENT program)
endif()
install(TARGETS zarnovik RUNTIME DESTINATION games COMPONENT debian_program EXCLUDE_FROM_ALL)
install(FILES ${ZARNOVIK_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT manual)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz ${PROJECT_SOURCE_DIR}/doc/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian_documents EXCLUDE_FROM_ALL)
