# Installing the game as a Linux desktop looks for it: the program in bin/, its menu entry in
# share/applications, its icon in the hicolor theme, and what a software centre shows in
# share/metainfo. `cmake --install` puts them under the prefix; CPack makes a .deb of the same
# files (under /usr).

include(GNUInstallDirs)

set(PUCKBREAK_APP_ID org.puckbreak.Puckbreak)  # names the menu entry and the metainfo alike
set(desktop_dir ${CMAKE_SOURCE_DIR}/desktop)

install(TARGETS puckbreak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${PUCKBREAK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${PUCKBREAK_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${PUCKBREAK_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${PUCKBREAK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is the page's, drawn at build time (desktop/make-icons.py, over web/make-icons.py).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(icon_sizes 48 64 128 256)  # as desktop/make-icons.py draws them
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(icon_files ${icon_dir}/puckbreak.svg)
  foreach(size ${icon_sizes})
    list(APPEND icon_files ${icon_dir}/puckbreak-${size}.png)
  endforeach()
  add_custom_command(
    OUTPUT ${icon_files}
    COMMAND ${Python3_EXECUTABLE} ${desktop_dir}/make-icons.py ${icon_dir}
    DEPENDS ${desktop_dir}/make-icons.py ${CMAKE_SOURCE_DIR}/web/make-icons.py
    COMMENT "Drawing the desktop icons")
  add_custom_target(desktop_icons DEPENDS ${icon_files})
  add_dependencies(puckbreak desktop_icons)  # whatever builds the game leaves a tree ready to install
  set(icon_root ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${icon_dir}/puckbreak.svg DESTINATION ${icon_root}/scalable/apps)
  foreach(size ${icon_sizes})
    install(FILES ${icon_dir}/puckbreak-${size}.png DESTINATION ${icon_root}/${size}x${size}/apps
            RENAME puckbreak.png)
  endforeach()
else()
  message(WARNING "python3 is missing: the desktop icons are not drawn, and an install has none")
endif()

# ---- the Debian package: puckbreak_<version>_<arch>.deb ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME puckbreak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Puckbreak")
set(CPACK_PACKAGE_CONTACT "Puckbreak developers <noreply@puckbreak.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: keep the balls in play with the puck and break every block")
string(CONCAT CPACK_PACKAGE_DESCRIPTION  # lines as dpkg shows them
       "Puckbreak is a single-player arcade game for touch screens, played upright.\n"
       "You drag the puck along the bottom of the field to keep the balls in play;\n"
       "the balls break the blocks above. Classic plays designed stages one after\n"
       "another; in Survival rows of blocks keep arriving and creep down.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_arch.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the program links (dpkg-shlibdeps); the font it loads by path
# is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
