# The installed layout (any prefix, DESTDIR honoured) and the Debian package.
#   bin/TovanPlayer, bin/Pindle
#   share/tovanplayer/        Skins, Text, the animations (the player's AppPath)
#   share/applications/       the desktop entry
#   share/icons/hicolor/      the icon in several sizes and scalable
#   share/metainfo/           the AppStream metadata
#   <prefix>/etc/tovanplayer/ Pindle.ini (/etc/tovanplayer for /usr)
include(GNUInstallDirs)

set(TOVAN_APP_ID "kr.co.tovanplayer.TovanPlayer")
set(TOVAN_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The desktop entry's MIME types come from the association table.
add_executable(tovan_desktop_entry ${CMAKE_SOURCE_DIR}/tools/DesktopEntry.cpp)
target_link_libraries(tovan_desktop_entry PRIVATE tovan_common)
tovan_layer_files(common ${CMAKE_SOURCE_DIR}/tools/DesktopEntry.cpp)
set_target_properties(tovan_desktop_entry PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOVAN_PACKAGING_DIR})
set(APP_ID ${TOVAN_APP_ID})
set(MIME_TYPES "@MIME_TYPES@")
configure_file(${CMAKE_SOURCE_DIR}/packaging/tovanplayer.desktop.in
               ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop.in @ONLY)
add_custom_command(
  OUTPUT ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop
  COMMAND tovan_desktop_entry ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop.in
          ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop
  DEPENDS tovan_desktop_entry ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop.in
  COMMENT "Writing the desktop entry")
add_custom_target(desktop_entry ALL DEPENDS ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tovanplayer.metainfo.xml.in
               ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.metainfo.xml @ONLY)

install(TARGETS TovanPlayer Pindle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/skins/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tovanplayer/Skins)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tovanplayer)
install(FILES ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TOVAN_PACKAGING_DIR}/${TOVAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TOVAN_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TOVAN_APP_ID}.svg)

# Pindle's settings hold the database password: readable by root only, in
# the configuration folder of the prefix chosen at install time, which for
# /usr is /etc.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_tovan_etc /etc/tovanplayer)
  else()
    set(_tovan_etc \"\${CMAKE_INSTALL_PREFIX}/etc/tovanplayer\")
  endif()
  file(INSTALL DESTINATION \"\${_tovan_etc}\" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE
       FILES \"${CMAKE_SOURCE_DIR}/reporter/Pindle.ini\")
")

# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tovanplayer)
set(CPACK_PACKAGE_VENDOR "Tovan")
set(CPACK_PACKAGE_CONTACT "Tovan <help@tovanplayer.co.kr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skinned media player with a Korean interface")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.tovanplayer.co.kr/")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "mplayer, fonts-nanum, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6dbus6 (>= 6.4), qt6-qpa-plugins, qt6-translations-l10n, libcurl4, libsodium23, libmariadb3, libmediainfo0v5, libx11-6, libstdc++6, libc6")
set(BIN_DIR /usr/${CMAKE_INSTALL_BINDIR})
foreach(script postinst prerm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${script} ${TOVAN_PACKAGING_DIR}/deb/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
endforeach()
file(WRITE ${TOVAN_PACKAGING_DIR}/deb/conffiles "/etc/tovanplayer/Pindle.ini\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${TOVAN_PACKAGING_DIR}/deb/postinst ${TOVAN_PACKAGING_DIR}/deb/prerm ${TOVAN_PACKAGING_DIR}/deb/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
