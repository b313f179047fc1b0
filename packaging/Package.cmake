# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by CPack (make package): tilora_<version>_<arch>.deb with both
# programs, the desktop entry, the icon, the AppStream metainfo, the user guide and the manual
# pages. Its dependencies are those dpkg-shlibdeps finds for the programs, plus the URL
# launcher the link line uses and the font the window draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tilora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sliding-tile puzzle with a built-in solver")
set(CPACK_PACKAGE_DESCRIPTION
    "Numbered tiles sit in a frame with one empty cell; a click slides a tile
next to the gap into it. Six board sizes from 2X2 to 5X5, three goal
patterns, a setup mode that exchanges any two cells, and a parity check that
shows whether a board can be solved. A weighted best-first search finds a
way to the goal, plays it and replays it one move per click; an optimal
solver shows the moves to go, gives hints and plays a shortest solution.
tilora-solve runs the same searches from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tilora developers <developers@tilora.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, fonts-dejavu-core, libqt6charts6, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
