# How every target is compiled and linked: the compiler cache, the linker and
# the warnings. Included once, before any target is declared.

# The compiler cache. Precompiled headers are cached too when ccache may skip
# its checks on macros defined only by the header and on headers (the
# precompiled one) written just before the compile that reads them. Paths
# are hashed relative to the source folder, so a second checkout (a CI clone,
# a work tree) reuses what the first compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(GX_CCACHE_LAUNCHER /usr/bin/env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${GX_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${GX_CCACHE_LAUNCHER})
endif()

# Linking the test programs is most of a clean build with the default linker:
# take mold, else lld, when the compiler can drive them.
set(GX_LINKER "" CACHE STRING "Linker for -fuse-ld (empty: mold, then lld, then the compiler's default)")
include(CheckLinkerFlag)
if(GX_LINKER)
  set(GX_LINKER_CANDIDATES ${GX_LINKER})
else()
  set(GX_LINKER_CANDIDATES mold lld)
endif()
foreach(linker IN LISTS GX_LINKER_CANDIDATES)
  check_linker_flag(CXX -fuse-ld=${linker} GX_HAVE_LINKER_${linker})
  if(GX_HAVE_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linking with ${linker}")
    break()
  endif()
endforeach()

# Some seventy test programs each link the whole tree: a sanitizer build's
# programs were 300-400 MB apiece. Compressed debug sections keep the line
# tables for the sanitizer's reports at a fraction of their size.
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" GX_HAVE_COMPRESSED_DEBUG)
if(GX_HAVE_COMPRESSED_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Same double arithmetic on every machine: no fused multiply-add contraction.
add_compile_options(-Wall -Wextra -ffp-contract=off)
# Every program runs threads (asset loads, the audio device). -pthread also
# defines the macro that the window and audio libraries' own flags define, so
# every object sees the same macros and can share one precompiled header.
add_compile_options(-pthread)
add_link_options(-pthread)
# g++ 12 with optimisation reports overlapping copies, out-of-bounds reads and
# maybe-uninitialised members inside std::string's, std::variant's and
# std::optional's own inlined code, and copies past the largest object size
# or reads past a short string's inline buffer in a string built from a
# literal and another string (known false positives of that release); the
# warnings say nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # The sanitizer builds are Debug builds optimised at -O1, so they count too.
  set(GX_OPTIMISED $<OR:$<NOT:$<CONFIG:Debug>>,$<BOOL:${GX_SANITIZE}>,$<BOOL:${GX_TSAN}>>)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict> $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>
                      $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>
                      $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overread> $<${GX_OPTIMISED}:-Wno-maybe-uninitialized>)
endif()

if(GX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every check of the undefined-behaviour sanitizer keeps a record with its
  # source place: four million of them in a program, each a relocation the
  # loader applied at every start of a position-independent program (a
  # third of each program's size, and much of the second a sanitized test
  # took to start). Linked at a fixed address, they are settled at link time.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
endif()
if(GX_TSAN)
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
endif()
if(GX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
