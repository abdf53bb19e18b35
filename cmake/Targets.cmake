# Warnings are errors for our own code; library headers are included as system headers.
function(kestrova_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Woverloaded-virtual -Werror)
    # GCC 12 reports impossible overlaps and sizes in inlined std::string and std::vector code at -O3
    # (GCC bugs 105329 and 106199).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overread -Wno-stringop-overflow)
    endif()
endfunction()

function(kestrova_sanitize target)
    if(KESTROVA_FUZZ)
        # Coverage for libFuzzer in every library; only the harnesses link its main.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
    elseif(KESTROVA_SANITIZE)
        # GCC leaves float-to-integer overflow out of "undefined"; sizes from data reach such conversions.
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
                                                 -fno-omit-frame-pointer -fno-sanitize-recover=all)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined,float-cast-overflow)
    endif()
endfunction()

# An executable that plays the game (the game, a benchmark) allocates through jemalloc with the
# settings in HeapSettings.cpp, which must be part of the executable for jemalloc to find them.
function(kestrova_heap target)
    if(JEMALLOC_LIBRARY)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/app/HeapSettings.cpp)
        target_link_libraries(${target} PRIVATE ${JEMALLOC_LIBRARY})
        target_compile_definitions(${target} PRIVATE KESTROVA_JEMALLOC)
    endif()
endfunction()

# kestrova_library(name SOURCES ... DEPS ...): one engine or game layer.
function(kestrova_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    kestrova_warnings(${name})
    kestrova_sanitize(${name})
endfunction()

# kestrova_test(name SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(kestrova_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    kestrova_warnings(${name})
    kestrova_sanitize(${name})
    include(GoogleTest)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES ENVIRONMENT "KESTROVA_BIN_DIR=${PROJECT_BINARY_DIR}"
                         DISCOVERY_TIMEOUT 60)
endfunction()

function(kestrova_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    kestrova_warnings(${name})
    kestrova_heap(${name})
endfunction()
