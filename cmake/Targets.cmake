# The precompiled headers are built by a rule of our own, because CMake's embeds the build folder's path and would
# keep worktrees from sharing a cache.
function(add_precompiled_header name)
  set(header ${CMAKE_SOURCE_DIR}/cmake/Pch.h)
  set(output ${CMAKE_BINARY_DIR}/${name}.pch)
  get_directory_property(options COMPILE_OPTIONS)
  get_directory_property(definitions COMPILE_DEFINITIONS)
  list(TRANSFORM definitions PREPEND -D)
  set(flags -std=c++2b -fPIC ${options} ${definitions} ${FLAVOUR_COMPILE} ${ARGN})
  file(SHA256 ${header} digest)
  file(CONFIGURE OUTPUT ${output}.sum CONTENT "${digest} ${flags}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  add_custom_command(OUTPUT ${output} DEPENDS ${header} ${output}.sum DEPFILE ${output}.d VERBATIM
                     COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                             -MD -MF ${output}.d -x c++-header ${header} -o ${output})
  add_custom_target(${name} DEPENDS ${output})
endfunction()
add_precompiled_header(pch)
add_precompiled_header(pch_tests -DPCH_FOR_TESTS)

# Builds a target in this preset's flavour. The optional argument names another precompiled header, or NO_PCH.
function(use_flavour target)
  set(pch pch)
  if(ARGC GREATER 1)
    set(pch ${ARGV1})
  endif()
  target_compile_options(${target} PRIVATE ${FLAVOUR_COMPILE} -fPIC)
  target_link_options(${target} PRIVATE ${FLAVOUR_LINK})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${GENERATED_DIR})
  if(NOT pch STREQUAL NO_PCH)
    target_compile_options(${target} PRIVATE "SHELL:-include-pch ${CMAKE_BINARY_DIR}/${pch}.pch")
    add_dependencies(${target} ${pch})
  endif()
endfunction()

# Lists the sources matching the patterns (searched recursively) that no earlier call took.
function(claim_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  get_property(claimed GLOBAL PROPERTY CLAIMED_SOURCES)
  if(claimed)
    list(REMOVE_ITEM sources ${claimed})
  endif()
  set_property(GLOBAL APPEND PROPERTY CLAIMED_SOURCES ${sources})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_layer(<name> GLOB <patterns> [SOURCES <generated files>] [PUBLIC <libraries>] [PRIVATE <libraries>])
# A shared library, so that self-registering sources are never dropped and an edit relinks little.
function(add_layer name)
  cmake_parse_arguments(arg "" "" "GLOB;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  claim_sources(sources ${arg_GLOB})
  add_library(${name} SHARED ${sources} ${arg_SOURCES})
  use_flavour(${name})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# Builds a program or static library that runs during the build.
function(use_tool_flags target)
  target_compile_options(${target} PRIVATE -O1)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC PkgConfig::fmt)
endfunction()

# Links those of the libraries that exist.
function(link_existing target)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${target} PUBLIC $<TARGET_NAME_IF_EXISTS:${library}>)
  endforeach()
endfunction()
