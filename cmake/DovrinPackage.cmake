# The Debian package: `cpack -G DEB` in the build folder makes dovrin_<version>_<arch>.deb from
# the install rules (DovrinInstall.cmake). dpkg-shlibdeps names the libraries the programs link;
# the Qt platform plugins and xdg-open are run-time needs it cannot see.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dovrin)
set(CPACK_PACKAGE_VENDOR Dovrin)
set(CPACK_PACKAGE_CONTACT "Dovrin <support@dovrin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop picture calendar with a picture adder")
set(CPACK_PACKAGE_DESCRIPTION
  "Dovrin shows a picture for every date with its title, an information line and a link, a
month grid, a text of the day, a telephone book and notes, and keeps an icon in the
notification area that shows the day of the month. Fotavel, the picture adder, moves a JPEG
into the calendar's collection with its title, link and allocation. dovrinctl reads the
calendar's files for scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DOVRIN_WEB_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
include(CPack)
