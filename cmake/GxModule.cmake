# gx_module(<target> [DIRS <dir>...] [DEPS <target>...])
# One static library from every .cpp below the given folders (default: the
# current folder). A folder without sources yet gives an interface library, so
# dependants can name it before its code lands. Engine libraries may depend on
# each other in both directions (CMake links mutually dependent static
# libraries); the engine never depends on the game.
function(gx_module target)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(d IN LISTS M_DIRS)
    if(NOT IS_ABSOLUTE ${d})
      set(d ${CMAKE_SOURCE_DIR}/${d})
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  # The engine (and the widgets above it) never depends on the game.
  if(target MATCHES "^gx_(engine|platform|runtime|widgets)")
    foreach(dep IN LISTS M_DEPS)
      if(dep MATCHES "^gx_(game|mods|app)")
        message(FATAL_ERROR "${target} may not depend on ${dep}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY GX_MODULES ${target})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# gx_test(<name> LABELS <label>... SOURCES <file>... DEPS <target>...)
# One GoogleTest executable; every test in it is registered with CTest.
function(gx_test name)
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;DEPS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Leaks inside system libraries (D-Bus, the GL driver) are suppressed.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS "${T_LABELS}"
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    DISCOVERY_TIMEOUT 60)
endfunction()

# gx_bench(<name> SOURCES <file>... DEPS <target>...)
function(gx_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} gx_alloc_hook benchmark::benchmark)
endfunction()

# gx_fuzz_target(<name> SOURCES <file>... DEPS <target>...), only with GX_FUZZ.
function(gx_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
