# The Debian package (`make package`): everything the install rules install, under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "varudovadure")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Varudovadure-Team")
set(CPACK_PACKAGE_CONTACT "Varudovadure-Team <team@varudovadure.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "treasure hunt on a board of 10 x 10 cells (German)")
set(CPACK_PACKAGE_DESCRIPTION
    "The computer hides four treasure chests on a board of 10 x 10 cells; you dig cells with
the left mouse button and have ten down to five digs, set by the level. After every dig the
status bar lists the straight-line distances from the dug cell to the chests still hidden.
Find all four before your digs run out. The game speaks German.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varudovadure.example/")
# The libraries come from dpkg-shlibdeps; Qt loads its X11 platform plugin at run time, which
# no library dependency names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The stand-ins for the fonts the windows ask for, and the opener of the web and mail links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-comic-neue, xdg-utils")

# `make package_source`: the sources without build folders and version control.
set(CPACK_SOURCE_GENERATOR "TXZ")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/__pycache__/" "\\\\.swp$")

include(CPack)
