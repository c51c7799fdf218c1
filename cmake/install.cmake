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
install(FILES ${PROJECT_SOURCE_DIR}/doc/debian/lintian-overrides RENAME zarnovik
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT debian_documents EXCLUDE_FROM_ALL)

# The desktop's view of the game, in the package only: its menu entry (a terminal program, so
# the desktop opens a terminal for it), what software centres show (AppStream metainfo, with the
# version and the date of the changelog's newest entry), and icons in the hicolor theme, drawn
# by the page's icon painter with node while configuring, like the compressed page above.
set(ZARNOVIK_DESKTOP_ID org.example.zarnovik)
set(ZARNOVIK_HOMEPAGE "https://zarnovik.example.org" CACHE STRING "The game's home page, named in its AppStream metainfo")
file(STRINGS ${ZARNOVIK_CHANGELOG} zarnovik_newest_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) " zarnovik_date "${zarnovik_newest_trailer}")
set(zarnovik_day ${CMAKE_MATCH_1})
set(zarnovik_year ${CMAKE_MATCH_3})
set(zarnovik_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND zarnovik_months "${CMAKE_MATCH_2}" zarnovik_month)
if(NOT zarnovik_date OR zarnovik_month LESS 0)
  message(FATAL_ERROR "doc/debian/changelog: no date in its newest entry's trailer line")
endif()
math(EXPR zarnovik_month "${zarnovik_month} + 1")
string(REGEX REPLACE "^(.)$" "0\\1" zarnovik_month "${zarnovik_month}")
string(REGEX REPLACE "^(.)$" "0\\1" zarnovik_day "${zarnovik_day}")
set(ZARNOVIK_RELEASE_DATE "${zarnovik_year}-${zarnovik_month}-${zarnovik_day}")
set(ZARNOVIK_METAINFO ${PROJECT_BINARY_DIR}/doc/${ZARNOVIK_DESKTOP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/doc/debian/${ZARNOVIK_DESKTOP_ID}.metainfo.xml.in ${ZARNOVIK_METAINFO} @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/doc/debian/${ZARNOVIK_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT debian_desktop EXCLUDE_FROM_ALL)
install(FILES ${ZARNOVIK_METAINFO}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT debian_desktop EXCLUDE_FROM_ALL)
find_program(ZARNOVIK_NODE NAMES node nodejs)
if(ZARNOVIK_NODE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/doc/debian/write_icons.js ${PROJECT_SOURCE_DIR}/web/icon.js
               ${PROJECT_SOURCE_DIR}/web/game_facts.json)
  execute_process(COMMAND ${ZARNOVIK_NODE} ${PROJECT_SOURCE_DIR}/doc/debian/write_icons.js ${PROJECT_BINARY_DIR}/icons
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "node could not draw the package's icons (doc/debian/write_icons.js)")
  endif()
  install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor COMPONENT debian_desktop EXCLUDE_FROM_ALL)
else()
  install(CODE "message(FATAL_ERROR \"The package's icons are drawn with node, which was not found when the build was configured: install Debian's package nodejs, then configure again.\")"
          COMPONENT debian_desktop EXCLUDE_FROM_ALL)
endif()
