# The Debian package: `cpack -G DEB` in the build folder makes kitwright_<version>_<arch>.deb from
# the install tree. The libraries the programs link come from dpkg-shlibdeps; the rest of what
# they need at run time is listed by hand: Qt's multimedia plugins and the GStreamer plugins
# that the preview plays through, ffmpeg for the conversion of sounds, and the fonts that stand
# in for the interface's Tahoma, Arial and Microsoft YaHei.
set(KW_PACKAGE_MAINTAINER "The Kitwright developers <kitwright@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitwright)
set(CPACK_PACKAGE_VENDOR "The Kitwright developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kitwright/kitwright")
set(CPACK_PACKAGE_CONTACT ${KW_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KW_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt5multimedia5-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, ffmpeg, fonts-liberation2, fonts-wqy-microhei, libarchive13")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-alsa")
# The summary line, then the long description; CPack indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"build the content file of an electronic percussion pad
Kitwright builds the content file (.pcdx) of an electronic percussion pad on
your computer. The pad plays drum kits; each kit maps its 15 trigger inputs
(9 pads, 4 external triggers and 2 foot switches) to sounds and MIDI patterns.
.
In one window you keep a kit list, a sound library of your own audio files in
any format that FFmpeg reads, and a library of Standard MIDI Files; you drag
sounds and MIDI files onto a picture of the pads and import existing content
files. The kitwright-cli command looks into content files and converts MIDI
files from the command line.")

include(CPack)
