# Installing the game the way Debian installs games: the program and its command `varudovadure`
# in games/, the two picture files in share/games/varudovadure, the desktop entry that starts
# the game there, the icons, the AppStream metainfo, the manual page under both names, the
# changelog and the copyright; then the Debian package built from the same rules.
set(VARUDOV_INSTALL_GAMESDIR "games"
    CACHE STRING "Folder of the program and its command, below the prefix")
set(VARUDOV_INSTALL_PICTUREDIR "${CMAKE_INSTALL_DATADIR}/games/varudovadure"
    CACHE STRING "Folder of the picture files Truhe.bmp and Maulwurf.bmp, below the prefix")
set(VARUDOV_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/varudovadure")
set(VARUDOV_MAINTAINER "Varudovadure-Team <team@varudovadure.example>")
set(_varudov_desktop_dir "${PROJECT_SOURCE_DIR}/resources/desktop")
set(_varudov_staged "${CMAKE_CURRENT_BINARY_DIR}/installed")

# The program links only system libraries: no search path of its own in the installed copy.
set_target_properties(VarudovAdure PROPERTIES INSTALL_RPATH "")
install(TARGETS VarudovAdure RUNTIME DESTINATION "${VARUDOV_INSTALL_GAMESDIR}")
# A stripped installation (`cmake --install --strip`, the package) also drops the compiler's
# version notes, as Debian's own stripping does.
function(varudov_strip_version_notes target destination)
  if(NOT IS_ABSOLUTE "${destination}")
    set(destination "\${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}${destination}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ")
endfunction()
varudov_strip_version_notes(VarudovAdure "${VARUDOV_INSTALL_GAMESDIR}")

# Work-around OwnTitleBar: the program's Wayland title bar, a plugin that Qt's Wayland client
# loads from VARUDOV_INSTALL_PLUGINDIR/wayland-decoration-client; the program finds the folder
# from its own place, as the command finds the pictures.
set(VARUDOV_INSTALL_PLUGINDIR "${CMAKE_INSTALL_LIBDIR}/varudovadure/plugins"
    CACHE STRING "Folder of the program's Qt plugins, below the prefix")
if(IS_ABSOLUTE "${VARUDOV_INSTALL_PLUGINDIR}")
  set(_plugins_from_program "${VARUDOV_INSTALL_PLUGINDIR}")
else()
  file(RELATIVE_PATH _plugins_from_program "/prefix/${VARUDOV_INSTALL_GAMESDIR}"
       "/prefix/${VARUDOV_INSTALL_PLUGINDIR}")
endif()
target_compile_definitions(varudov_platform PRIVATE
                           VARUDOV_PLUGINS_FROM_PROGRAM="${_plugins_from_program}")
# Installs one of the program's plugins of Qt's Wayland client into `folder` below the plugin
# folder, stripped like the program (the compiler's version notes too), and builds it with it.
function(varudov_install_plugin target folder)
  if(NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} LIBRARY DESTINATION "${VARUDOV_INSTALL_PLUGINDIR}/${folder}")
  varudov_strip_version_notes(${target} "${VARUDOV_INSTALL_PLUGINDIR}/${folder}")
  add_dependencies(VarudovAdure ${target})
endfunction()
varudov_install_plugin(varudov_titlebar "wayland-decoration-client")
# Work-around SharedMemoryBuffers: the client-buffer integration, in a plugin folder of its own.
varudov_install_plugin(varudov_shmbuffers "buffers/wayland-graphics-integration-client")
# The program's Wayland module (platform/wayland/WaylandModule.h), at the top of its plugins.
varudov_install_plugin(varudov_wayland "")

# The command finds the pictures from its own place, so the installed tree can be moved or
# unpacked anywhere; an absolute picture folder is named as it is.
if(IS_ABSOLUTE "${VARUDOV_INSTALL_PICTUREDIR}")
  set(VARUDOV_PICTURES_FROM_COMMAND "${VARUDOV_INSTALL_PICTUREDIR}")
else()
  file(RELATIVE_PATH _pictures_from_games "/prefix/${VARUDOV_INSTALL_GAMESDIR}"
       "/prefix/${VARUDOV_INSTALL_PICTUREDIR}")
  set(VARUDOV_PICTURES_FROM_COMMAND "$here/${_pictures_from_games}")
endif()
configure_file("${PROJECT_SOURCE_DIR}/app/varudovadure.in" "${_varudov_staged}/varudovadure"
               @ONLY)
install(PROGRAMS "${_varudov_staged}/varudovadure" DESTINATION "${VARUDOV_INSTALL_GAMESDIR}")

install(FILES ${VARUDOV_PICTURE_FILES} DESTINATION "${VARUDOV_INSTALL_PICTUREDIR}")

# The desktop entry names the command and the pictures' folder by their absolute paths. It is
# written when installing, with the prefix of that installation: `cmake --install --prefix`
# and the package's /usr both get the folders they really install to.
install(CODE "
  set(VARUDOV_DESKTOP_TEMPLATE \"${_varudov_desktop_dir}/${VARUDOV_APP_ID}.desktop.in\")
  set(VARUDOV_DESKTOP_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry\")
  set(VARUDOV_APP_ID \"${VARUDOV_APP_ID}\")
  set(VARUDOV_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(VARUDOV_INSTALL_GAMESDIR \"${VARUDOV_INSTALL_GAMESDIR}\")
  set(VARUDOV_INSTALL_PICTUREDIR \"${VARUDOV_INSTALL_PICTUREDIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake\")
")

# The release's dates from VARUDOV_RELEASE_TIME, the changelog's in the form Debian wants
# ("Wed, 16 Dec 2026 12:00:00 +0000"). string(TIMESTAMP) formats SOURCE_DATE_EPOCH when it is
# set: set to the release for the call, so that a SOURCE_DATE_EPOCH of the build's own changes
# nothing.
function(varudov_release_timestamp variable format)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(outer "$ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${VARUDOV_RELEASE_TIME}")
  string(TIMESTAMP stamp "${format}" UTC)
  if(DEFINED outer)
    set(ENV{SOURCE_DATE_EPOCH} "${outer}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(${variable} "${stamp}" PARENT_SCOPE)
endfunction()
varudov_release_timestamp(VARUDOV_RELEASE_DATE "%Y-%m-%d")
varudov_release_timestamp(VARUDOV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000")

configure_file("${_varudov_desktop_dir}/${VARUDOV_APP_ID}.metainfo.xml.in"
               "${_varudov_staged}/${VARUDOV_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${_varudov_staged}/${VARUDOV_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

foreach(size IN ITEMS 16 32 48 64 128)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/${VARUDOV_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# The manual page and the changelog, compressed as Debian wants them (-n: no name or time
# stamp in the archive). The page describes both names; varudovadure(6) links to it.
find_program(VARUDOV_GZIP gzip REQUIRED)
function(varudov_compressed template output)
  configure_file("${template}" "${output}" @ONLY)
  add_custom_command(
    OUTPUT "${output}.gz"
    COMMAND "${VARUDOV_GZIP}" -9nkf "${output}"
    DEPENDS "${output}"
    VERBATIM)
endfunction()

set(_varudov_man_page "${_varudov_staged}/man/VarudovAdure.6")
varudov_compressed("${PROJECT_SOURCE_DIR}/resources/man/VarudovAdure.6.in" "${_varudov_man_page}")
file(CREATE_LINK "VarudovAdure.6.gz" "${_varudov_staged}/man/varudovadure.6.gz" SYMBOLIC)
set(_varudov_changelog "${_varudov_staged}/doc/changelog")
varudov_compressed("${PROJECT_SOURCE_DIR}/resources/package/changelog.in" "${_varudov_changelog}")
add_custom_target(varudov_compressed_docs ALL
                  DEPENDS "${_varudov_man_page}.gz" "${_varudov_changelog}.gz")

install(FILES "${_varudov_man_page}.gz" "${_varudov_staged}/man/varudovadure.6.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${_varudov_changelog}.gz" DESTINATION "${VARUDOV_DOCDIR}")
# The licence, where Debian looks for a package's copyright.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${VARUDOV_DOCDIR}" RENAME copyright)

include("${CMAKE_CURRENT_LIST_DIR}/Package.cmake")
