# The Debian package, built with `cpack -G DEB` (or `cmake --build <dir>
# --target package`) from an already built tree. It holds what
# `cmake --install` installs, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${RHYMELL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${RHYMELL_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${RHYMELL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${RHYMELL_WEBSITE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random short poem generator for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
"Rhymell writes short poems at random. Pick one of 21 titles and a count
from 1 to 500, and it writes that many numbered versions of the poem, each
three lines made from its word tables and the title's own closing line.
The poems can be selected and copied as plain text.

The package holds the Qt window program, its help, and rhymell-cli, which
writes the same runs to standard output as text or JSON and repeats any run
from its seed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RHYMELL_WEBSITE_URL}")
# Libraries the programs link are found by dpkg-shlibdeps. The window's
# glyphs and icon are PNGs in its resources, so it needs no image plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font: its layout is measured in Liberation Sans, whose widths
# fit the design where the usual fallback (DejaVu Sans) is far wider.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's Wayland platform plugin: on a Wayland desktop the window runs natively
# with it, and falls back to XWayland without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Qt's own translated texts (the standard context menus and buttons) are used
# when they are there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Stripping, the lintian overrides and the folders' rights are seen to in the
# staging folder (DebianStaging.cmake), so that `cmake --install` stays as it
# is.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)
set(CPACK_RHYMELL_STRIP "${CMAKE_STRIP}")
set(CPACK_RHYMELL_PROGRAMS ${CMAKE_INSTALL_BINDIR}/rhymell-cli)
if(TARGET rhymell)
  list(APPEND CPACK_RHYMELL_PROGRAMS ${RHYMELL_INSTALL_PROGDIR}/rhymell)
endif()
set(CPACK_RHYMELL_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides)

include(CPack)
