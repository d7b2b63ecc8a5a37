# Every folder is one target that collects its own files, so a new file or folder touches no shared build file.

# Adds each folder directly under `parent` (with RECURSE, at any depth) that has a CMakeLists.txt.
function(corvath_add_folders parent)
    cmake_path(ABSOLUTE_PATH parent NORMALIZE)
    if("RECURSE" IN_LIST ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${parent}/*/CMakeLists.txt")
    else()
        file(GLOB lists CONFIGURE_DEPENDS "${parent}/*/CMakeLists.txt")
    endif()
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()

# The sources in and below the current folder, less those of sub-folders that are targets of their own.
function(corvath_collect_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" *.cpp)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The whole core, for the application and the tools.
add_library(CorvathCore INTERFACE)

# corvath_core_library(disc USES base): the library `core_disc`, which calls into `core_base`.
function(corvath_core_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    list(TRANSFORM arg_USES PREPEND core_)
    corvath_collect_sources(sources)
    add_library(core_${name} STATIC ${sources})
    target_include_directories(core_${name} PUBLIC "${PROJECT_SOURCE_DIR}/Source/CorvathCore")
    target_compile_options(core_${name} PRIVATE -fno-exceptions)
    target_link_libraries(core_${name} PUBLIC ${arg_USES} Threads::Threads)
    target_link_libraries(CorvathCore INTERFACE core_${name})
endfunction()

# corvath_tests(disc LINKS core_disc SampleFormats NEEDS SampleGames): the executable `disc_tests`.
# NEEDS names targets whose output the tests read.
function(corvath_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;NEEDS")
    corvath_collect_sources(sources)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINKS} TestSupport GTest::gmock_main)
    # Optimising assertion macros costs more time than it wins.
    target_compile_options(${name}_tests PRIVATE -O0)
    if(arg_NEEDS)
        add_dependencies(${name}_tests ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES TIMEOUT 600)
endfunction()

# corvath_benchmark(disc LINKS core_disc): the executable `disc_bench`, which `./bench disc` runs.
function(corvath_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;NEEDS")
    corvath_collect_sources(sources)
    add_executable(${name}_bench ${sources})
    target_include_directories(${name}_bench PRIVATE "${PROJECT_SOURCE_DIR}/Benchmarks")
    target_link_libraries(${name}_bench PRIVATE ${arg_LINKS} benchmark::benchmark)
    if(arg_NEEDS)
        add_dependencies(${name}_bench ${arg_NEEDS})
    endif()
endfunction()
