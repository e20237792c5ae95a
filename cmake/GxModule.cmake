# gx_module(<target> [DIRS <dir>...] [DEPS <target>...])
# One static library from every .cpp below the given folders (default: the
# current folder), leaving out sub-folders that hold a CMakeLists.txt of their
# own (they are libraries of their own). A folder without sources yet gives
# an interface library, so dependants can name it before its code lands.
# A library links only libraries of lower layers: tools/check_layers.py checks
# every include against the DEPS given here, at every build.
function(gx_module target)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  if(NOT M_DIRS)
    file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(M_DIRS ${here})
  endif()
  set(srcs)
  set(rel_dirs)
  foreach(d IN LISTS M_DIRS)
    if(IS_ABSOLUTE ${d})
      file(RELATIVE_PATH d ${CMAKE_SOURCE_DIR} ${d})
    endif()
    list(APPEND rel_dirs ${d})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    file(GLOB_RECURSE nested LIST_DIRECTORIES false ${CMAKE_SOURCE_DIR}/${d}/*/CMakeLists.txt)
    foreach(n IN LISTS nested)
      get_filename_component(ndir ${n} DIRECTORY)
      list(FILTER found EXCLUDE REGEX "^${ndir}/")
    endforeach()
    list(APPEND srcs ${found})
  endforeach()
  # The engine (and the widgets above it) never depends on the game.
  if(target MATCHES "^gx_(engine|platform|runtime|widgets)")
    foreach(dep IN LISTS M_DEPS)
      if(dep MATCHES "^gx_(game|mods|app|widgets)")
        message(FATAL_ERROR "${target} may not depend on ${dep}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY GX_MODULES ${target})
  list(JOIN rel_dirs "," dirs_text)
  list(JOIN M_DEPS "," deps_text)
  set_property(GLOBAL APPEND PROPERTY GX_MODULE_TABLE "${target}|${dirs_text}|${deps_text}")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    gx_precompiled_headers(${target})
    gx_unity(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The layer check over every module (after all modules are declared): the
# table goes to the build folder, the check runs at every build.
function(gx_layer_check)
  get_property(table GLOBAL PROPERTY GX_MODULE_TABLE)
  file(WRITE ${CMAKE_BINARY_DIR}/module-table.txt "")
  foreach(row IN LISTS table)
    file(APPEND ${CMAKE_BINARY_DIR}/module-table.txt "${row}\n")
  endforeach()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(GX_LAYER_CHECK ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py
      --root ${CMAKE_SOURCE_DIR} --modules ${CMAKE_BINARY_DIR}/module-table.txt PARENT_SCOPE)
  add_custom_target(layer_check ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py
      --root ${CMAKE_SOURCE_DIR} --modules ${CMAKE_BINARY_DIR}/module-table.txt
    COMMENT "Checking the layers of every include"
    VERBATIM)
endfunction()
