# Installing the game like a desktop application: the program, its two picture files, the
# desktop entry that starts it in the pictures' folder, the icons, the AppStream metainfo and
# the manual page; then the Debian package built from the same rules.
include(GNUInstallDirs)

set(VARUDOV_PICTURE_SUBDIR "varudovadure")
set(_varudov_desktop_dir "${PROJECT_SOURCE_DIR}/resources/desktop")

# The program links only system libraries: no search path of its own in the installed copy.
set_target_properties(VarudovAdure PROPERTIES INSTALL_RPATH "")
install(TARGETS VarudovAdure RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The game reads Truhe.bmp and Maulwurf.bmp from its working directory.
install(FILES ${VARUDOV_PICTURE_FILES}
        DESTINATION "${CMAKE_INSTALL_DATADIR}/${VARUDOV_PICTURE_SUBDIR}")

# The desktop entry names the installed pictures' folder as the working directory (Path=). It
# is written when installing, with the prefix of that installation: `cmake --install --prefix`
# and the package's /usr both get the folder they really install to.
install(CODE "
  set(VARUDOV_DESKTOP_TEMPLATE \"${_varudov_desktop_dir}/${VARUDOV_APP_ID}.desktop\")
  set(VARUDOV_DESKTOP_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry\")
  set(VARUDOV_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(VARUDOV_PICTURE_SUBDIR \"${VARUDOV_PICTURE_SUBDIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake\")
")

install(FILES "${_varudov_desktop_dir}/${VARUDOV_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

foreach(size IN ITEMS 16 32 48 64 128)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/${VARUDOV_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# The manual page, compressed as Debian wants it (-n: no name or time stamp in the archive).
find_program(VARUDOV_GZIP gzip REQUIRED)
set(_varudov_man_page "${CMAKE_CURRENT_BINARY_DIR}/man/VarudovAdure.6")
add_custom_command(
  OUTPUT "${_varudov_man_page}.gz"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/resources/man/VarudovAdure.6"
          "${_varudov_man_page}"
  COMMAND "${VARUDOV_GZIP}" -9nf "${_varudov_man_page}"
  DEPENDS "${PROJECT_SOURCE_DIR}/resources/man/VarudovAdure.6"
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(varudov_man_page ALL DEPENDS "${_varudov_man_page}.gz")
install(FILES "${_varudov_man_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

include("${CMAKE_CURRENT_LIST_DIR}/Package.cmake")

# The licence, where Debian looks for a package's copyright.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/varudovadure" RENAME copyright)
