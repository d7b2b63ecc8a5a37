# Compiler and linker settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")

# The game's arithmetic wraps, and a run must replay bit for bit in every build.
add_compile_options(-fwrapv -ffp-contract=off)

# Records are filled with designated initializers that leave the other members at their defaults.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
# GCC 12 gives these falsely from inside the standard containers; the sanitizers check the real thing.
add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                    -Wno-maybe-uninitialized -Wno-free-nonheap-object)
if(CORVATH_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(CORVATH_FUZZ)
    # Every library is instrumented for coverage; only the targets under Fuzz/ link the fuzzer's driver.
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "CORVATH_FUZZ needs clang: configure with the fuzz preset")
    endif()
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -Wno-unknown-warning-option)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
elseif(CORVATH_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
else()
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
endif()

# With paths hashed relative to the checkout, all checkouts share one cache.
find_program(CORVATH_CCACHE ccache)
if(CORVATH_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CORVATH_CCACHE}")
endif()

find_program(CORVATH_MOLD mold)
if(CORVATH_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_package(Threads REQUIRED)
