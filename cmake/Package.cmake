# The Debian package (`make package`): everything the install rules install, under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "varudovadure")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Varudovadure-Team")
set(CPACK_PACKAGE_CONTACT "${VARUDOV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "treasure hunt on a board of 10 x 10 cells (German)")
# Debian wants the lines of the long description no longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "The computer hides four treasure chests on a board of 10 x 10 cells; you dig
cells with the left mouse button and have ten down to five digs, set by the
level. After every dig the status bar lists the straight-line distances from
the dug cell to the chests still hidden. Find all four before your digs run
out. The game speaks German.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VARUDOV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varudovadure.example/")
# The libraries come from dpkg-shlibdeps, under the release's names (libqt6core6t64 on Debian
# 13), and so does the pin to the exact Qt where the program uses Qt's private symbols
# (qt6-base-abi on Debian 12, qt6-base-private-abi on Debian 13), from Qt's symbols files.
# Qt loads its platform plugins at run time, and the windows are laid out for the metrics of
# Liberation Sans (for "MS Sans Serif") and Comic Neue (for "Kids"): no library dependency
# names these.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-comic-neue")
# The opener of the web and mail links, and the platform plugin for Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

# `make package_source`: the sources without build folders and version control.
set(CPACK_SOURCE_GENERATOR "TXZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/__pycache__/" "\\\\.swp$")

include(CPack)
