# The programs that stand on the modules: tests, the code they share,
# benchmarks and fuzz targets.

# gx_test(<name> [LABELS <label>] SOURCES <file>... DEPS <target>...)
# One GoogleTest executable per tests/ folder and label (default label: unit);
# every test in it is registered with CTest under that label. The tests are
# listed when CTest runs (and again only after the program changed), not
# after every link.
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
# gxtest_serial_fixtures: see gx_test_support) or, as before, by naming its
# .cpp in SOURCES — one or the other, never both, or its symbols clash.
function(gx_test name)
  cmake_parse_arguments(T "" "" "LABELS;SOURCES;DEPS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gx_precompiled_headers(${name} TESTS)
  # Leaks inside system libraries (D-Bus, the GL driver) are suppressed.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS "${T_LABELS}"
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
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
