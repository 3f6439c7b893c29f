# The Debian package of the all-users install: `cpack -G DEB` in a build
# configured with -DROMAFLUX_SYSTEM_INSTALL=ON (tools/package.sh does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME romaflux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Romaflux")
set(CPACK_PACKAGE_CONTACT "Romaflux developers <developers@romaflux.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "typing practice for Japanese romaji input")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A Japanese word is shown with the romaji keys that spell it; type them
against a two-minute clock and build combos. The built-in set competes for a
top-three ranking; custom mode plays sets of your own. Kana with several
spellings are rewritten to the ones you choose, and a keyboard chart can show
the next key.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ROMAFLUX_HOMEPAGE}/")
# The libraries come from dpkg-shlibdeps on the installed binaries; the font
# is what shows the Japanese text; the SQLite driver of the history is a Qt
# plugin, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
