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
