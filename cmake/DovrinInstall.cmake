# What `cmake --install` puts below the prefix (and the Debian package below /usr):
#   bin/                       dovrin, fotavel, dovrinctl
#   share/applications/        the menu entries of both programs
#   share/metainfo/            the calendar's AppStream description
#   share/icons/hicolor/       both programs' icons at the theme's sizes, also in the @2 folders,
#                              and as SVG (tools/artwork)
#   share/dovrin/              the media every user's program folder starts with (Media/Text,
#                              Media/Html, Media/New Stills/Default.jpg) and the autostart entry
include(GNUInstallDirs)

set(DOVRIN_DESKTOP_FILES ${PROJECT_SOURCE_DIR}/resources/desktop)
set(DOVRIN_METAINFO ${CMAKE_BINARY_DIR}/example.dovrin.Dovrin.metainfo.xml)
configure_file(${DOVRIN_DESKTOP_FILES}/example.dovrin.Dovrin.metainfo.xml.in ${DOVRIN_METAINFO}
  @ONLY)

install(TARGETS dovrin fotavel dovrinctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DOVRIN_DESKTOP_FILES}/dovrin.desktop ${DOVRIN_DESKTOP_FILES}/fotavel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DOVRIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/artwork/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(DIRECTORY ${DOVRIN_INSTALLED_MEDIA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dovrin)
install(FILES ${DOVRIN_DESKTOP_FILES}/dovrin-autostart.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/dovrin)
