# Runs during installation (from Install.cmake): writes the desktop entry with the folder of
# the installed pictures as its working directory and installs it. CMAKE_INSTALL_PREFIX is the
# prefix of this installation; DESTDIR, if set, is added by file(INSTALL).
if(IS_ABSOLUTE "${VARUDOV_DATADIR}")
  set(_datadir "${VARUDOV_DATADIR}")
else()
  set(_datadir "${CMAKE_INSTALL_PREFIX}/${VARUDOV_DATADIR}")
endif()
set(VARUDOV_PICTURE_DIR "${_datadir}/${VARUDOV_PICTURE_SUBDIR}")

# One folder per prefix, so that installations into different prefixes at the same time do
# not overwrite each other's entry.
string(MD5 _prefix_key "${VARUDOV_PICTURE_DIR}")
get_filename_component(_name "${VARUDOV_DESKTOP_TEMPLATE}" NAME)
set(_entry "${VARUDOV_DESKTOP_WORK_DIR}/${_prefix_key}/${_name}")
configure_file("${VARUDOV_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
file(INSTALL DESTINATION "${_datadir}/applications" TYPE FILE FILES "${_entry}")
