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

# The files matching the patterns in and below the current folder, less those of sub-folders that are targets of
# their own.
function(corvath_collect_files result)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" ${ARGN})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" */CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER files EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

function(corvath_collect_sources result)
    corvath_collect_files(sources *.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The whole core, for the application and the tools.
add_library(CorvathCore INTERFACE)

# A core library's headers, linked into a folder of the build tree that holds nothing else, under the paths they are
# included by. Each library's include path is its own such folder and those of the libraries it uses, so an include
# of a library that it does not use, directly or through another, is not found and fails to build.
function(corvath_stage_headers name folder)
    corvath_collect_files(headers *.h *.inc)
    set(stage "${CMAKE_BINARY_DIR}/include/${name}")
    file(REMOVE_RECURSE "${stage}")
    foreach(header IN LISTS headers)
        cmake_path(GET header PARENT_PATH within)
        file(MAKE_DIRECTORY "${stage}/${folder}/${within}")
        file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${stage}/${folder}/${header}" SYMBOLIC)
    endforeach()
    target_include_directories(core_${name} PUBLIC "${stage}")
    list(TRANSFORM headers PREPEND "${folder}/")
    set_property(GLOBAL PROPERTY corvath_headers_${name} ${headers})
endfunction()

# corvath_core_library(disc USES base): the library `core_disc`, which calls into `core_base`.
function(corvath_core_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" USES)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/Source/CorvathCore" "${CMAKE_CURRENT_SOURCE_DIR}")
    corvath_collect_sources(sources)
    add_library(core_${name} STATIC ${sources})
    corvath_stage_headers(${name} "${folder}")
    target_compile_options(core_${name} PRIVATE -fno-exceptions)
    list(TRANSFORM arg_USES PREPEND core_ OUTPUT_VARIABLE uses)
    target_link_libraries(core_${name} PUBLIC ${uses} Threads::Threads)
    target_link_libraries(CorvathCore INTERFACE core_${name})

    list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set_property(GLOBAL APPEND PROPERTY corvath_core_libraries ${name})
    set_property(GLOBAL PROPERTY corvath_uses_${name} ${arg_USES})
    set_property(GLOBAL PROPERTY corvath_folder_${name} ${folder})
    set_property(GLOBAL PROPERTY corvath_sources_${name} ${sources})
endfunction()

# The core libraries that `name` uses, directly or through another, and `name` itself.
function(corvath_core_closure result name)
    set(closure ${name})
    set(open ${name})
    while(open)
        list(POP_FRONT open next)
        get_property(uses GLOBAL PROPERTY corvath_uses_${next})
        foreach(used IN LISTS uses)
            if(NOT used IN_LIST closure)
                list(APPEND closure ${used})
                list(APPEND open ${used})
            endif()
        endforeach()
    endwhile()
    set(${result} ${closure} PARENT_SCOPE)
endfunction()

# corvath_tests(disc LINKS core_disc SampleFormats NEEDS SampleGames): the executable `disc_tests`.
# NEEDS names targets whose output the tests read. COST, for executables that hold long tests, has a build folder
# that has not yet timed its tests start these first, so that they do not end the run alone.
function(corvath_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "COST" "LINKS;NEEDS")
    if(NOT arg_COST)
        set(arg_COST 0)
    endif()
    corvath_collect_sources(sources)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINKS} TestSupport GTest::gmock_main)
    # Optimising assertion macros costs more time than it wins.
    target_compile_options(${name}_tests PRIVATE -O0)
    if(arg_NEEDS)
        add_dependencies(${name}_tests ${arg_NEEDS})
    endif()
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 600 COST ${arg_COST})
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
