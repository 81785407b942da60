# Warnings, sanitizers, coverage and the small helpers every folder uses to declare its targets.

set(VRX_WARNINGS -Wall -Wextra)
if(VRX_WERROR)
  list(APPEND VRX_WARNINGS -Werror)
endif()

if(VRX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VRX_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "The coverage build reads gcov's counters: configure it with gcc (the 'coverage' preset)")
  endif()
  # Every object counts its lines and branches; the report is made from these counts after the tests.
  add_compile_options(--coverage)
  add_link_options(--coverage)
endif()

if(VRX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with the 'fuzz' preset")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# vrx_add_library(NAME SOURCES... [LIBS ...]): a static library of the project's own code.
function(vrx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  list(FILTER ARG_SOURCES INCLUDE REGEX "\\.(cpp|c|h)$")
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT compiled)
    # Headers only, so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VRX_WARNINGS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# vrx_add_test(NAME SOURCES... [LIBS ...] [LABELS ...]): a GoogleTest program registered with CTest, its
# tests carrying the labels given (`ctest -L` selects by them).
function(vrx_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VRX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set(labels)
  if(ARG_LABELS)
    set(labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ${labels} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# vrx_add_benchmark(NAME SOURCES... [LIBS ...]): a Google Benchmark program (not run by CTest).
function(vrx_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VRX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# vrx_add_fuzzer(NAME SOURCES... [LIBS ...]): a libFuzzer target; ./test --fuzz runs every one. In a
# build without VRX_FUZZ, the same entry point is built with a driver that runs given files instead
# (replay_NAME), and a test replays the target's seeds and saved findings (fuzz/README.md).
function(vrx_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(VRX_FUZZ)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/AllocationStacks.cpp)
    target_compile_options(${name} PRIVATE ${VRX_WARNINGS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY VRX_FUZZERS ${name})
    return()
  endif()
  add_executable(replay_${name} ${ARG_SOURCES})
  target_compile_options(replay_${name} PRIVATE ${VRX_WARNINGS})
  target_link_libraries(replay_${name} PRIVATE ${ARG_LIBS} vrx_fuzz_replay)
  add_test(NAME FuzzReplay.${name}
           COMMAND replay_${name} ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name} ${PROJECT_SOURCE_DIR}/fuzz/findings/${name})
  set_tests_properties(FuzzReplay.${name} PROPERTIES LABELS fuzz ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# vrx_fuzzer_options(NAME OPTIONS...): libFuzzer options ./test --fuzz gives this target after the ones
# every target gets (fuzzers.txt holds them beside the name).
function(vrx_fuzzer_options name)
  set_property(GLOBAL PROPERTY VRX_FUZZER_OPTIONS_${name} ${ARGN})
endfunction()
