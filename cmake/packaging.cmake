# The packages, from what "cmake --install" installs: in a Release build "cpack" gives the
# Debian package vorlen_VERSION_ARCH.deb, everything below /usr; in the Windows build it
# gives vorlen-VERSION-win64.zip, the programs beside their texts in a folder of that name.

set(CPACK_PACKAGE_NAME vorlen)
set(CPACK_PACKAGE_VENDOR "The vorlen developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Quelvor model files into RenderWare model files")

if(WIN32)
  # The libraries linked statically into the programs travel with their licences, as Debian
  # ships them, in a text with Windows' line ends.
  set(notices "The programs of vorlen for Windows contain, linked statically:\n")
  set(licences)
  if(VORLEN_GUI)
    # The wxWidgets that vorlen.exe links, as its wx-config tells; its licence texts are
    # installed beside it by scripts/windows.sh.
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --version OUTPUT_VARIABLE wx_version
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --prefix OUTPUT_VARIABLE wx_prefix
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND notices
           "  - wxWidgets ${wx_version} (vorlen.exe), under the wxWindows Library Licence;\n")
    list(APPEND licences
         "wxWidgets: the wxWindows Library Licence|${wx_prefix}/share/doc/wxwidgets/licence.txt"
         "wxWidgets: the GNU Library General Public Licence it refers to|${wx_prefix}/share/doc/wxwidgets/lgpl.txt")
  endif()
  if(VORLEN_RENDER)
    # libpng and FreeType as scripts/windows.sh builds them, with the licence files it keeps
    # beside each, and MinGW's zlib under them. (The FreeType License asks for its credit
    # line with the year of the release, 2.12.1 here.)
    find_package(PNG REQUIRED)
    find_package(Freetype REQUIRED)
    set(png_licence "")
    set(freetype_licence "")
    foreach(dependency IN LISTS VORLEN_WINDOWS_DEPS)
      if(EXISTS "${dependency}/share/doc/libpng1.6/copyright")
        set(png_licence "${dependency}/share/doc/libpng1.6/copyright")
      endif()
      if(EXISTS "${dependency}/share/doc/freetype/copyright")
        set(freetype_licence "${dependency}/share/doc/freetype/copyright")
      endif()
    endforeach()
    string(APPEND notices
           "  - libpng ${PNG_VERSION_STRING} and zlib (dffrender.exe, vorlen-preview.dll), under\n"
           "    the PNG Reference Library License version 2 and the zlib License;\n"
           "  - FreeType ${FREETYPE_VERSION_STRING} (dffrender.exe), under the FreeType License.\n"
           "    Portions of this software are copyright (C) 2022 The FreeType Project\n"
           "    (www.freetype.org). All rights reserved.\n")
    list(APPEND licences
         "libpng: the PNG Reference Library License version 2|${png_licence}"
         "zlib: the zlib License|/usr/share/doc/libz-mingw-w64-dev/copyright"
         "FreeType: the FreeType License|${freetype_licence}")
  endif()
  string(APPEND notices
         "  - libsquish, which decodes DXT textures, under the MIT licence;\n"
         "  - stb_image, stb_image_resize and stb_dxt, which read pictures, scale them and\n"
         "    encode DXT textures, in the public domain or under the MIT licence;\n"
         "  - the MinGW-w64 runtime and winpthreads, and the runtime libraries of GCC\n"
         "    (libgcc, libstdc++), under the licences listed below.\n"
         "Their licence texts follow, as Debian ships them.\n")
  list(APPEND licences
       "libsquish|/usr/share/doc/libsquish-dev/copyright"
       "stb_image, stb_image_resize and stb_dxt|/usr/share/doc/libstb-dev/copyright"
       "MinGW-w64 runtime and winpthreads|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
       "GCC runtime libraries|/usr/share/doc/gcc-mingw-w64-base/copyright")
  string(REPEAT "=" 78 rule)
  foreach(licence IN LISTS licences)
    string(REPLACE "|" ";" parts "${licence}")
    list(GET parts 0 label)
    list(GET parts 1 file)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "The notices of the Windows zip need ${file}")
    endif()
    file(READ "${file}" text)
    string(APPEND notices "\n${rule}\n${label}\n${rule}\n\n${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  endforeach()
  string(REPLACE "\n" "\r\n" notices "${notices}")
  # Put in place only when it changes, so that nothing is installed again for nothing.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt.new "${notices}")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt.new
                 ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt COPYONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
          DESTINATION ${VORLEN_DOCUMENT_DESTINATION})

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME vorlen-${PROJECT_VERSION}-win64)
  # Unpacked, it is one folder of that name.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(VORLEN_PACKAGE_MAINTAINER "The vorlen developers <vorlen@example.org>"
      CACHE STRING "Maintainer field of the Debian package: a name and a mail address")

  # Debian wants the licence as usr/share/doc/PACKAGE/copyright, in its machine-readable
  # form; it is made from LICENSE, so that the two cannot differ.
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
  set(CPACK_PACKAGE_CONTACT "${VORLEN_PACKAGE_MAINTAINER}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_PACKAGE_DESCRIPTION
      "vorlen converts the model containers of the game Quelvor (*.mdl, stored plain
or zlib-compressed) into RenderWare binary-stream model files (*.dff), one
clump per model, for the engines, viewers and editors that read them.
.
The package holds the vorlen window, the command-line converter mdl2dff for
batch work and scripts, dffinfo, which shows what a .dff or .txd file holds
as text or JSON, dffrender, which draws .dff files as PNG pictures and
contact sheets without a display, dff2gltf, which writes them as glTF 2.0
files for Blender, game engines and browsers, and dff2txd, which makes the
texture dictionaries (.txd) of models from pictures.")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLEN_PACKAGE_MAINTAINER}")
  # Depends from the libraries the programs link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
