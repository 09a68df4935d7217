enable_testing()
include(GoogleTest)

set(common_headers
    <algorithm> <filesystem> <map> <set> <unordered_set> <engine/math/color.h> <engine/math/geometry.h>
    <engine/runtime/log.h> <engine/scene/component.h>)

add_library(basics INTERFACE)
target_include_directories(basics INTERFACE src)
target_link_libraries(basics INTERFACE fmt::fmt glm::glm Threads::Threads)

add_library(test_basics INTERFACE)
target_include_directories(test_basics INTERFACE tests)
target_link_libraries(test_basics INTERFACE GTest::gmock GTest::gtest)

# One precompiled header for the program and one for the tests, each shared by all their targets.
file(CONFIGURE OUTPUT empty.cpp CONTENT "")
add_library(program_headers OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
target_link_libraries(program_headers PRIVATE basics)
target_precompile_headers(program_headers PRIVATE ${common_headers})
add_library(test_headers OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
target_link_libraries(test_headers PRIVATE basics test_basics)
target_precompile_headers(test_headers PRIVATE ${common_headers} <gmock/gmock.h> <gtest/gtest.h>)
# A precompiled header holds the paths of its checkout, so one that ccache made in another checkout breaks the build.
set_target_properties(program_headers test_headers PROPERTIES CXX_COMPILER_LAUNCHER "")

# The sanitizer's settings, which every program links under AddressSanitizer and no other build compiles.
set(sanitizer_sources "")
if(SCRAPLINE_SANITIZERS MATCHES address)
    set(sanitizer_sources ${CMAKE_SOURCE_DIR}/src/engine/sanitizer_options.cpp)
endif()

set(layer_below basics)
set(support_below test_basics)

# Makes a library of the given folders of src/, on top of the layer that was added last. Of the same folders of tests/
# it makes NAME_test_support, from support/, and the program NAME_tests.
function(add_layer name)
    set(sources "")
    set(tests "")
    foreach(folder ${ARGN})
        string(REGEX REPLACE "^src" "tests" test_folder ${folder})
        file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        file(GLOB_RECURSE folder_tests CONFIGURE_DEPENDS ${test_folder}/*.cpp)
        list(APPEND sources ${folder_sources})
        list(APPEND tests ${folder_tests})
    endforeach()
    set(support ${tests})
    list(FILTER sources EXCLUDE REGEX "/(main|sanitizer_options)\\.cpp$")
    list(FILTER support INCLUDE REGEX "/support/[^/]*$")
    list(FILTER tests EXCLUDE REGEX "/support/[^/]*$")

    add_library(${name} STATIC ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PUBLIC ${layer_below})
    target_precompile_headers(${name} REUSE_FROM program_headers)

    add_library(${name}_test_support STATIC ${support} ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name}_test_support PUBLIC ${name} ${support_below} PRIVATE PkgConfig::httplib)
    target_precompile_headers(${name}_test_support REUSE_FROM test_headers)

    if(tests)
        add_executable(${name}_tests ${tests} ${sanitizer_sources})
        target_link_libraries(${name}_tests PRIVATE ${name}_test_support GTest::gtest_main)
        target_precompile_headers(${name}_tests REUSE_FROM test_headers)
        set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY tests)
        gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
        add_whole_runs(${name}_tests ${tests})
    endif()

    set(layer_below ${name} PARENT_SCOPE)
    set(support_below ${name}_test_support PARENT_SCOPE)
endfunction()

# Each test runs in a process of its own, and each program also runs whole: once in order, once shuffled by the seed in
# GTEST_RANDOM_SEED, so that a test that leaves something behind for the next fails. With whole_run_shards set, each run
# is cut into that many shards that run side by side; whole_run_exclusions, a gtest filter, names tests that the whole
# runs leave out. Under ThreadSanitizer only the tests of threaded code run, those with "Threads" in their names. Whole
# runs start first, since each takes far longer than one test and ctest knows the times of none before their first run.
function(add_whole_runs program)
    set(filter "")
    set(kind "")
    if(SCRAPLINE_SANITIZERS MATCHES thread)
        # A run that executes no test passes without testing anything.
        count_threaded_tests(threaded ${ARGN})
        if(threaded EQUAL 0)
            return()
        endif()
        if(whole_run_shards GREATER threaded)
            set(whole_run_shards ${threaded})
        endif()
        set(filter *Threads*)
        set(kind .Threads)
    endif()
    if(whole_run_exclusions)
        string(APPEND filter -${whole_run_exclusions})
    endif()
    if(filter)
        set(filter --gtest_filter=${filter})
    endif()
    if(NOT whole_run_shards)
        set(whole_run_shards 1)
    endif()
    math(EXPR last_shard "${whole_run_shards} - 1")
    foreach(order InOrder Shuffled)
        set(arguments ${filter})
        if(order STREQUAL Shuffled)
            list(APPEND arguments --gtest_shuffle)
        endif()
        foreach(shard RANGE ${last_shard})
            set(test ${program}${kind}.Whole${order})
            if(whole_run_shards GREATER 1)
                string(APPEND test .${shard})
            endif()
            add_test(NAME ${test} COMMAND ${program} ${arguments})
            set_tests_properties(${test} PROPERTIES COST 1000 ENVIRONMENT
                "GTEST_TOTAL_SHARDS=${whole_run_shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    endforeach()
endfunction()

# How many tests of threaded code the sources declare, a parametrised one counted once. Each source is read again when
# it changes.
function(count_threaded_tests result)
    set(count 0)
    foreach(source ${ARGN})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(STRINGS ${source} declarations REGEX "^(TEST|TEST_F|TEST_P)\\([^)]*Threads")
        list(LENGTH declarations found)
        math(EXPR count "${count} + ${found}")
    endforeach()
    set(${result} ${count} PARENT_SCOPE)
endfunction()

function(add_program name)
    add_executable(${name} ${ARGN} ${sanitizer_sources})
    target_link_libraries(${name} PRIVATE app)
    target_precompile_headers(${name} REUSE_FROM program_headers)
endfunction()
