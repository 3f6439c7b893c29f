# The Debian package of the all-users install: `cpack -G DEB` in a build
# configured with -DROMAFLUX_SYSTEM_INSTALL=ON (tools/package.sh does it all).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME romaflux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Romaflux")
# No address of the project exists yet; example.org stands in until one does.
set(CPACK_PACKAGE_CONTACT "The Romaflux developers <developers@example.org>")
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
# The libraries come from dpkg-shlibdeps on the installed binaries. Named by
# hand: the font that shows the Japanese text, the SQLite driver of Qt SQL,
# a plugin that Qt loads at run time and dpkg-shlibdeps cannot see, and Qt's
# Japanese translations, which the game loads for Qt's own dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, libqt6sql6-sqlite, qt6-translations-l10n")
# Qt's Wayland platform: with it a Wayland session runs the game natively
# (scaled crisply, the chart drawn inside the play window); without it Qt
# falls back to X through XWayland. Nothing forces either platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
