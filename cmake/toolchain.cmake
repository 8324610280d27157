set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Qt needs position-independent code, and a precompiled header only serves targets with the same flags.
# No fused multiply-adds: a published number must not depend on the processor.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fPIC -fno-semantic-interposition -ffp-contract=off)

if(KOVALT_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  add_compile_options(-Og -g1 -fno-omit-frame-pointer ${sanitizers})
  add_compile_definitions(KOVALT_CHECKED _GLIBCXX_ASSERTIONS)
  add_link_options(${sanitizers})
else()
  add_compile_options(-O2)
endif()

if(KOVALT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports overlaps and overflows that do not exist inside std::string and std::vector (its bug 105329).
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -fvect-cost-model=dynamic)
else()
  # Hot loops join conditions with & on purpose, so as not to branch.
  add_compile_options(-Wno-bitwise-instead-of-logical)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # Paths relative to the checkout let all checkouts share one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()
