# The programs that stand on the modules: tests, the code they share,
# benchmarks and fuzz targets.

# gx_test(<name> [LABELS <label>] [SHARDS <n>] SOURCES <file>... DEPS <target>...)
# One GoogleTest executable per tests/ folder and label (default label: unit),
# registered with CTest as one test under that label: the program runs every
# test it holds in one process, since starting a sanitized process costs
# about a second, more than most tests. A long program is split into SHARDS
# processes (<name>.0 … <name>.<n-1>) through GoogleTest's sharding, so CTest
# can run the parts side by side. One test alone:
#   build/asan/tests/engine/core/test_engine_core --gtest_filter='Suite.Name'
# (from the source folder, which is the tests' working directory).
#
# A new tests folder needs only a CMakeLists.txt of its own (tests/CMakeLists.txt
# adds every folder that has one), named after the folder it mirrors:
#
#   gx_test(test_platform_json LABELS unit
#     SOURCES ReadTest.cpp WriteTest.cpp
#     DEPS gx_platform_json)
#
# one call per label the folder uses (`unit`, `render` for a real window,
# `audio`). SOURCES are relative to the folder. A set-up that another folder
# already has is reused by linking its object library (gxtest_game_fixture,
# gxtest_core_fixture, gxtest_render_fixture, gxtest_graphics_fixtures,
# gxtest_draw_fixture, gxtest_gpu_fixtures, gxtest_stage_fixture,
# gxtest_serial_fixtures, gxtest_content_fixture, gxtest_data_fixture,
# gxtest_play_fixture, gxtest_play_probe, gxtest_loop_fixture: see
# gx_test_support), each object library it builds on named too (a program
# links only the objects of the object libraries it names itself). Naming
# the .cpp in SOURCES instead compiles it once more for every program that
# does: never both, or its symbols clash.
function(gx_test name)
  cmake_parse_arguments(T "" "SHARDS" "LABELS;SOURCES;DEPS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET gx_keep_modules)
    target_link_libraries(${name} PRIVATE gx_keep_modules)
  endif()
  gx_precompiled_headers(${name} TESTS)
  gx_unity(${name})
  # Leaks inside system libraries (D-Bus, the GL driver) are suppressed, and
  # (thread sanitizer) the races inside the audio library's own hand-overs.
  set(environment "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
      "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
  if(T_SHARDS EQUAL 1)
    gx_add_test_process(${name} ${name} "${T_LABELS}" "${environment}")
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    gx_add_test_process(${name}.${index} ${name} "${T_LABELS}"
      "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# One CTest entry that runs <program> (all its tests, or its shard).
function(gx_add_test_process test program labels environment)
  add_test(NAME ${test} COMMAND ${program} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # A program that hangs fails after ten minutes instead of holding the run.
  set_tests_properties(${test} PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" TIMEOUT 600)
endfunction()

# gx_test_support(<name> SOURCES <file>... DEPS <target>...)
# Fixtures that tests of several folders share, compiled once and linked
# into each of them whole (an object library: nothing a fixture registers is
# left out by the linker).
function(gx_test_support name)
  cmake_parse_arguments(S "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${S_SOURCES})
  target_link_libraries(${name} PUBLIC ${S_DEPS} GTest::gtest GTest::gmock)
  gx_precompiled_headers(${name} TESTS)
  gx_unity(${name})
endfunction()

# gx_bench(<name> SOURCES <file>... DEPS <target>...)
function(gx_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} gx_alloc_hook benchmark::benchmark)
  gx_precompiled_headers(${name})
endfunction()

# gx_fuzz_target(<name> SOURCES <file>... DEPS <target>...), only with GX_FUZZ.
function(gx_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  gx_precompiled_headers(${name})
endfunction()
