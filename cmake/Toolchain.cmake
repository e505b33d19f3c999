set(FLAVOUR test CACHE STRING "release, test, threads or fuzz")

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL Clang OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR "clang 19 or later is needed: coroutines keep their receiver alive through the promise's constructor")
endif()

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(CONTENT_DIR ${CMAKE_BINARY_DIR}/content)

# Paths are made relative to the checkout, so that several worktrees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
      CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# The standard library's own stable sort trips the deprecation warning.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
                    -Wno-deprecated-declarations -pthread -ffp-contract=off -gline-tables-only -fdebug-compilation-dir=. -fno-omit-frame-pointer)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)
# The classic symbol hash table lists every symbol, imported ones too: a patch finds its slots through it.
add_link_options(-fuse-ld=mold -Wl,--build-id -Wl,--hash-style=both)

# What the client, the sandbox and the tests are built with. Build tools are always plain and optimised.
if(FLAVOUR STREQUAL release)
  set(FLAVOUR_COMPILE -O2 -DNDEBUG)
  set(FLAVOUR_LINK -Wl,--no-undefined)
elseif(FLAVOUR STREQUAL threads)
  set(FLAVOUR_COMPILE -O0 -fsanitize=thread)
  set(FLAVOUR_LINK -fsanitize=thread)
else()
  # Outlined checks halve the time that the compiler spends on instrumented code.
  set(FLAVOUR_LINK -fsanitize=address,undefined)
  set(FLAVOUR_COMPILE -O0 ${FLAVOUR_LINK} -fno-sanitize=vptr,function,alignment,pointer-overflow
      -fno-sanitize-recover=all -fsanitize-address-outline-instrumentation -fsanitize-address-use-after-return=never)
  if(FLAVOUR STREQUAL fuzz)
    list(APPEND FLAVOUR_COMPILE -O1 -fsanitize=fuzzer-no-link)
  endif()
endif()
