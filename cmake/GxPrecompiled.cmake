# Precompiled headers. Most of a compile is spent reading the standard
# library (and GoogleTest in the tests), never the project's own headers, so
# two headers are precompiled once per build and every library and program
# reuses one of them. Only headers that change with the toolchain go in:
# touching a project header never rebuilds a precompiled one.
#
# gx_precompiled_headers(<target> [TESTS]) gives <target> the library header,
# or with TESTS the test header (which also holds GoogleTest and GoogleMock:
# their targets define macros that the library header was built without).

set(GX_PCH_STANDARD
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdlib> <cstring> <deque> <functional>
  <initializer_list> <limits> <map> <memory> <optional> <span> <string> <string_view> <tuple>
  <type_traits> <unordered_map> <utility> <variant> <vector>)

# The sanitizer build optimises the libraries (-O1) but not the tests' own
# code: a test's bodies and fixtures are big, straight-line code that the
# optimiser spends most of a test compile on (about half of it), and they run
# in a moment either way. What they call stays optimised. The test header is
# built the same way, since a precompiled header serves only compiles of
# its own optimisation level.
set(GX_TEST_CODE_OPTIONS)
if(GX_SANITIZE)
  set(GX_TEST_CODE_OPTIONS -O0)
endif()

function(gx_add_pch_donor target)
  set(source ${CMAKE_BINARY_DIR}/${target}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The object that carries the precompiled header ${target}.\n")
  endif()
  add_library(${target} STATIC ${source})
  # The project has no C sources, so the headers need no language filter.
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# Declared at include time so every target below may name them.
function(gx_declare_precompiled_headers)
  gx_add_pch_donor(gx_pch_library ${GX_PCH_STANDARD})
  if(GX_BUILD_TESTS)
    find_package(GTest REQUIRED)
    gx_add_pch_donor(gx_pch_tests ${GX_PCH_STANDARD} <gtest/gtest.h> <gmock/gmock.h>)
    target_link_libraries(gx_pch_tests PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(gx_pch_tests PRIVATE ${GX_TEST_CODE_OPTIONS})
  endif()
endfunction()

function(gx_precompiled_headers target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  if(P_TESTS)
    target_precompile_headers(${target} REUSE_FROM gx_pch_tests)
    target_compile_options(${target} PRIVATE ${GX_TEST_CODE_OPTIONS})
  else()
    target_precompile_headers(${target} REUSE_FROM gx_pch_library)
  endif()
endfunction()
