# Shared build settings and the helpers every subsystem folder uses.

if(VELMORA_USE_CLANG_TIDY)
  find_program(CLANG_TIDY_EXE NAMES clang-tidy clang-tidy-14 REQUIRED)
  set(CMAKE_CXX_CLANG_TIDY ${CLANG_TIDY_EXE})
endif()

add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wformat=2)
# GCC 12 reports a false -Wrestrict for "literal" + std::string at -O2 and
# above (GCC bug 105329); it is no use to us.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(velmora_warnings INTERFACE -Wno-restrict)
endif()
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()

# The folder's sources matching pattern; with RECURSE its sub-folders' too
# (a folder per window), leaving out test support and test data.
function(_velmora_sources out pattern recurse)
  if(recurse)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(FILTER _found EXCLUDE REGEX "/(testsupport|testdata)/")
  else()
    file(GLOB _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  endif()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# velmora_library(<target> [RECURSE] [DEPS ...])
# Builds the folder's sources (everything but *_test.cpp) into a static
# library whose include root is the project root, so code includes
# "core/clsCommon.h" and the like. RECURSE takes in the sub-folders.
function(velmora_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  _velmora_sources(_src "*.cpp" ${ARG_RECURSE})
  list(FILTER _src EXCLUDE REGEX "_test\\.cpp$")
  if(NOT _src)
    message(FATAL_ERROR "${target}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE velmora_warnings)
endfunction()

# velmora_tests(<target> [RECURSE] [DEPS ...])
# One test program per folder from its *_test.cpp files (with RECURSE, its
# sub-folders' too), registered with CTest.
function(velmora_tests target)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  _velmora_sources(_tests "*_test.cpp" ${ARG_RECURSE})
  if(NOT _tests)
    return()
  endif()
  add_executable(${target} ${_tests})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} velmora_testsupport
    GTest::gmock GTest::gtest GTest::gtest_main velmora_warnings)
  target_compile_definitions(${target} PRIVATE
    VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
