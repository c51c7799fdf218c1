# The Debian package, made by `cpack` in the build folder. Its Depends line is worked out from
# the binary by dpkg-shlibdeps (package dpkg-dev), never typed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarnovik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian's synopsis starts without an article, and no line of the description is longer than
# 80 characters.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal arcade game of chasers and wrecks")
set(CPACK_PACKAGE_DESCRIPTION "You are the Q on a walled board of 80 x 23 cells among chasers that step
toward you every turn. Chasers that run into each other become wrecks, and
every chaser wrecked earns energy. Move, teleport, or wait for the chasers to
pile up. Needs a terminal of at least 80 x 24 cells.")
set(ZARNOVIK_PACKAGE_MAINTAINER "Zarnovik developers <zarnovik@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${ZARNOVIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# One package of the components that make the game as Debian lays it out: the binary in games/,
# the manual page, the changelog and copyright file, the menu entry, metainfo and icons (see
# install.cmake).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL debian_program manual debian_documents debian_desktop)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS speech-dispatcher)
# Without dpkg-shlibdeps CPack only warns and makes a package with no Depends line.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/require_shlibdeps.cmake)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
