# gx_embed_resources(<target> MANIFEST <file>)
# Compiles every file the manifest names into <target> as byte arrays with a
# name -> bytes table (platform/assets/EmbeddedResources.h). Paths in the
# manifest are relative to the manifest's folder. Editing the manifest
# re-runs the configure step, so new files become dependencies.
function(gx_embed_resources target)
  cmake_parse_arguments(E "" "MANIFEST" "" ${ARGN})
  if(NOT TARGET gx_embed)
    add_executable(gx_embed ${CMAKE_SOURCE_DIR}/tools/embed/EmbedResources.cpp)
  endif()
  get_filename_component(base ${E_MANIFEST} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${E_MANIFEST})
  file(STRINGS ${E_MANIFEST} lines)
  set(deps)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#" OR NOT line MATCHES "\\|")
      continue()
    endif()
    string(REGEX REPLACE "^.*\\|[ \t]*([^|]*[^ \t|])[ \t]*$" "\\1" file "${line}")
    list(APPEND deps ${base}/${file})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_EmbeddedData.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND gx_embed ${E_MANIFEST} ${base} ${out}
    DEPENDS gx_embed ${E_MANIFEST} ${deps}
    COMMENT "Embedding the resources of ${E_MANIFEST}"
    VERBATIM)
  # Only the data changes when an asset does: it stays out of unity batches.
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${out})
endfunction()
