set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# No fused multiply-add, so that a run is the same on every processor.
add_compile_options(-pthread -Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_XYZW_ONLY)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 raises these falsely inside the standard library when it optimises.
    add_compile_options(-Wno-maybe-uninitialized -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-dangling-pointer)
endif()

if(SCRAPLINE_FUZZ)
    # The fuzz target is built by clang, whose warnings are not those that the sources are kept free of.
    add_compile_options(-Wno-error)
endif()

if(SCRAPLINE_SANITIZERS)
    add_compile_options(-fsanitize=${SCRAPLINE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${SCRAPLINE_SANITIZERS})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # These settings let ccache work with precompiled headers, and across checkouts.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>)
endif()

find_program(MOLD mold)
if(MOLD)
    # Unless segments begin on pages of their own, mold 1.10 can start the read-only range in an unmapped gap, and a
    # program whose code happens to end just short of a page then fails to load.
    add_link_options(-fuse-ld=mold LINKER:-z,separate-loadable-segments)
endif()
