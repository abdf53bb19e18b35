# Every dependency comes from a Debian package (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(glesv2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(egl REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(bullet REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
find_package(embree 3 REQUIRED)

# The game and the benchmarks run on jemalloc (see kestrova_heap); sanitizer builds keep their own.
if(NOT KESTROVA_SANITIZE AND NOT KESTROVA_FUZZ)
    find_library(JEMALLOC_LIBRARY jemalloc REQUIRED)
endif()

# Recast/Detour ship no CMake or pkg-config file on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
    find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

if(KESTROVA_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KESTROVA_BENCH)
    find_package(benchmark REQUIRED)
endif()
