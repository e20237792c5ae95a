# The programs that stand on the modules: tests, the code they share,
# benchmarks and fuzz targets.

# gx_test(<name> LABELS <label> SOURCES <file>... DEPS <target>...)
# One GoogleTest executable per tests/ folder and label; every test in it is
# registered with CTest under that label. The tests are listed when CTest
# runs (and again only after the program changed), not after every link.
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
