# The Debian package: in a Release build, "cpack -G DEB" gives vorlen_VERSION_ARCH.deb with
# everything "cmake --install" installs below /usr.

set(VORLEN_PACKAGE_MAINTAINER "The vorlen developers <vorlen@example.org>"
    CACHE STRING "Maintainer field of the Debian package: a name and a mail address")

# Debian wants the licence as usr/share/doc/PACKAGE/copyright, in its machine-readable form;
# it is made from LICENSE, so that the two cannot differ.
file(READ ${VORLEN_INCLUDE_ROOT}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${license}")
set(VORLEN_COPYRIGHT ${CMAKE_MATCH_1})
string(STRIP "${license}" license)
# Continuation lines start with a space; an empty line is written " .".
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(VORLEN_LICENSE_TEXT " ${license}")
configure_file(${VORLEN_INCLUDE_ROOT}/data/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlen)
set(CPACK_PACKAGE_VENDOR "The vorlen developers")
set(CPACK_PACKAGE_CONTACT "${VORLEN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Quelvor model files into RenderWare model files")
set(CPACK_PACKAGE_DESCRIPTION
    "vorlen converts the model containers of the game Quelvor (*.mdl, stored plain
or zlib-compressed) into RenderWare binary-stream model files (*.dff), one
clump per model, for the engines, viewers and editors that read them.
.
The package holds the vorlen window, the command-line converter mdl2dff for
batch work and scripts, dffinfo, which shows what a .dff file holds as text
or JSON, dffrender, which draws .dff files as PNG pictures and contact
sheets without a display, and dff2gltf, which writes them as glTF 2.0 files
for Blender, game engines and browsers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLEN_PACKAGE_MAINTAINER}")
# Depends from the libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
