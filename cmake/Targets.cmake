# Settings every target of ours shares: includes name their folder from the source root
# (#include "core/Spiel.h"), and our own code compiles with the project's warnings.
set(VARUDOV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
option(VARUDOV_WERROR "Treat warnings in our own code as errors (CI turns this on)" OFF)
if(VARUDOV_WERROR)
  list(APPEND VARUDOV_WARNINGS -Werror)
endif()

get_filename_component(VARUDOV_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(varudov_target_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${VARUDOV_SOURCE_ROOT})
  else()
    target_include_directories(${target} PUBLIC ${VARUDOV_SOURCE_ROOT})
    target_compile_options(${target} PRIVATE ${VARUDOV_WARNINGS})
  endif()
endfunction()

# Rebuilds reuse earlier compiles where ccache is installed.
find_program(VARUDOV_CCACHE ccache)
if(VARUDOV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VARUDOV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${VARUDOV_CCACHE})
endif()

# Whether one private header of Qt compiles through Qt's private target `module` (GuiPrivate,
# WaylandClientPrivate); the answer is cached in `result`. The target is asked of find_package
# where Qt does not define it unasked (Qt 6.10 and later), and the header is tried as the
# compiler finds it, through the target's include folders (Qt 6.8 gives them as generator
# expressions). Qt 6.10's warning that private headers tie the program to one Qt build is left
# out: the package depends on that exact Qt (cmake/Package.cmake).
function(varudov_qt_private_header module header result)
  if(NOT TARGET Qt6::${module})
    set(QT_NO_PRIVATE_MODULE_WARNING ON)
    find_package(Qt6 QUIET COMPONENTS ${module})
  endif()
  if(NOT TARGET Qt6::${module})
    return()
  endif()
  include(CheckIncludeFileCXX)
  set(CMAKE_REQUIRED_LIBRARIES Qt6::${module})
  set(CMAKE_REQUIRED_FLAGS -fPIC)
  set(CMAKE_REQUIRED_QUIET ON)
  check_include_file_cxx(${header} ${result})
endfunction()
