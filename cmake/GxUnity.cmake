# Unity (jumbo) builds: the sources of one library or program are compiled a
# few at a time as one translation unit, so the headers, the inline code of
# the runtime and the registration templates that every file of a target
# shares are parsed, instantiated and optimised once per batch instead of
# once per file (a cold sanitizer build is mostly code generation, not
# parsing). GX_UNITY_BUILD=OFF gives the plain per-file build.
#
# Most of that code generation is the same inline and template code emitted
# again in every batch, so larger batches cost less in all: going from 8 to
# 32 sources a batch took a third off the sanitizer build's unity objects
# (libraries and tests alike, in CPU seconds). The price is the rebuild of a
# touched source, which recompiles its whole batch: for quick edit-and-build
# rounds configure with -DGX_UNITY_BATCH_SIZE=8.
#
# The rule this sets for sources: a file-local name (an anonymous-namespace
# helper, a static function, a using-directive at file scope, a macro) must
# not clash with one of another file of the same target. Give helpers
# names of their own or a named namespace, and #undef a file's macros at its
# end.
#
# The game's libraries and their tests are where most edits land, and one of
# their batches is large code (a screen, the play state's parts): they take
# batches of GX_UNITY_EDIT_BATCH_SIZE, so that an edited source rebuilds a
# few of its neighbours rather than a whole library, and a header such as
# the play state's rebuilds a few dozen objects. The benchmarks and fuzz
# targets (small programs outside the sanitizer build) stay per-file.
option(GX_UNITY_BUILD "Compile each library and program in unity batches" ON)
set(GX_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")
set(GX_UNITY_EDIT_BATCH_SIZE 16 CACHE STRING "Sources per unity batch in the folders most edited")
set(GX_UNITY_EDIT_DIRS game tests/game)

# The batch files are written here rather than by CMake's own unity mode,
# whose files include each source by its absolute path: the compiler cache
# then sees another text for every clone of the tree, and a fresh clone at
# another path (a CI run) found nothing of the last run in the cache. Ours
# include each source by its path from the source root (found through the
# root on the include path), so a batch reads the same in every clone.
#
# gx_unity_batches(<target> <size>): the target's C++ sources inside the
# tree replaced by batches of <size>; generated sources and other languages
# compile as they are.
function(gx_unity_batches target size)
  get_target_property(sources ${target} SOURCES)
  # Relative source paths are the target's folder's, wherever this runs.
  get_target_property(base ${target} SOURCE_DIR)
  set(kept "")
  set(batches "")
  set(text "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS sources)
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${base}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${path}")
    get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
    if(NOT src MATCHES "\\.cpp$" OR rel MATCHES "^\\.\\./" OR skip)
      list(APPEND kept "${src}")
      continue()
    endif()
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size)
      gx_unity_write(${target} ${index} "${text}" batches)
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    gx_unity_write(${target} ${index} "${text}" batches)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${batches} ${kept})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# One batch file, rewritten only when its text changes (so that configuring
# again rebuilds nothing); its path appended to <list>.
function(gx_unity_write target index text list)
  get_target_property(folder ${target} BINARY_DIR)
  set(file "${folder}/unity/${target}_${index}.cpp")
  file(CONFIGURE OUTPUT "${file}" CONTENT "/* generated: a unity batch of ${target} */\n${text}" @ONLY)
  set(${list} ${${list}} "${file}" PARENT_SCOPE)
endfunction()

# gx_unity(<target>): unity batches for <target>, unless switched off, of
# the size its folder takes.
function(gx_unity target)
  if(NOT GX_UNITY_BUILD)
    return()
  endif()
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(size ${GX_UNITY_BATCH_SIZE})
  foreach(dir IN LISTS GX_UNITY_EDIT_DIRS)
    if(here STREQUAL dir OR here MATCHES "^${dir}/")
      set(size ${GX_UNITY_EDIT_BATCH_SIZE})
    endif()
  endforeach()
  gx_unity_batches(${target} ${size})
  # g++ warns when a type of an anonymous namespace is the base or member of
  # a named one outside the main file, which is meant to catch such types in
  # headers: in a batch every source is an included file (a test's fixture
  # in an anonymous namespace would warn on every test of it).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
