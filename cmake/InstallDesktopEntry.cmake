# Runs during installation (from Install.cmake): writes the desktop entry with the installed
# command and the folder of the installed pictures, as absolute paths, and installs it.
# CMAKE_INSTALL_PREFIX is the prefix of this installation; DESTDIR, if set, is added by
# file(INSTALL).
function(varudov_installed_path relative out)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()
varudov_installed_path("${VARUDOV_DATADIR}" _datadir)
varudov_installed_path("${VARUDOV_INSTALL_PICTUREDIR}" VARUDOV_PICTURE_DIR)
varudov_installed_path("${VARUDOV_INSTALL_GAMESDIR}/varudovadure" VARUDOV_COMMAND)

# One folder per prefix, so that installations into different prefixes at the same time do
# not overwrite each other's entry.
string(MD5 _prefix_key "${VARUDOV_PICTURE_DIR}")
get_filename_component(_name "${VARUDOV_DESKTOP_TEMPLATE}" NAME_WLE)
set(_entry "${VARUDOV_DESKTOP_WORK_DIR}/${_prefix_key}/${_name}")
configure_file("${VARUDOV_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
file(INSTALL DESTINATION "${_datadir}/applications" TYPE FILE FILES "${_entry}")
