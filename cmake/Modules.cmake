# cc_module(<target> <folder> [EXCLUDE subfolders...] [DEPS targets...])
#   Every .cpp below <folder> (recursively, leaving out EXCLUDEd sub-folders that
#   are libraries of their own) becomes part of the static library <target>; a
#   folder with headers only becomes an interface library.
#   Includes are written from src/: #include "engine/ecs/World.h".
#
#   DEPS lists the modules (and outside libraries) the folder's sources include
#   themselves, not what they reach through others. A module may only link modules
#   declared before it, so the order of the declarations is the layering; the
#   source_layering test holds every #include to these links.
#
#   A folder that does not exist yet declares nothing: the design's planned folders
#   keep their line and become libraries as soon as their first file appears.
function(cc_module target folder)
  cmake_parse_arguments(M "" "" "EXCLUDE;DEPS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    return()
  endif()
  foreach(dep ${M_DEPS})
    if(NOT dep MATCHES "::" AND NOT TARGET ${dep})
      message(FATAL_ERROR "cc_module(${target}): DEPS names ${dep}, which is not declared above it "
                          "(a module links only modules below it, and only folders that exist)")
    endif()
  endforeach()
  cc_remember(${target} ${folder})
  set_property(GLOBAL PROPERTY CC_MODULE_EXCLUDE_${target} "${M_EXCLUDE}")
  set_property(GLOBAL PROPERTY CC_MODULE_DEPS_${target} "${M_DEPS}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(ex ${M_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${ex}/")
  endforeach()
  cc_unity_alone(${srcs})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# cc_unity_alone(<sources...>)
#   A source that defines a single-header library's *_IMPLEMENTATION macro is
#   compiled on its own: in a unity batch an earlier source may already have
#   included that header without it, and the macro would leak into later ones.
#   So is a source that uses <regex>, without -Wmaybe-uninitialized: under the
#   sanitizers GCC 12 reports std::regex's own std::function members as maybe
#   uninitialised (a false positive inside the standard library, an error with
#   warnings as errors).
function(cc_unity_alone)
  foreach(f ${ARGN})
    file(STRINGS ${f} impl REGEX "^#define [A-Z0-9_]+_IMPLEMENTATION")
    if(impl)
      set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
    file(STRINGS ${f} regex REGEX "^#include <regex>")
    if(regex)
      set_source_files_properties(${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -Wno-maybe-uninitialized)
    endif()
  endforeach()
endfunction()

# cc_tests(<name> <folder under tests/> DEPS targets...)
#   *Test.cpp files become <name>_tests (CTest label "unit");
#   *IntegrationTest.cpp files become <name>_itests (label "integration").
#   tests/support is linked into both, and the allocation counter into those
#   with a source that includes support/AllocationCounter.h.
function(cc_link_allocation_counter target)
  if(NOT TARGET test_allocation_counter)
    return()
  endif()
  foreach(f ${ARGN})
    file(STRINGS ${f} uses REGEX "#include \"support/AllocationCounter\\.h\"")
    if(uses)
      target_link_libraries(${target} PRIVATE test_allocation_counter)
      return()
    endif()
  endforeach()
endfunction()

# cc_tests_pch(<target>)
#   A test program reuses the precompiled header of test_support when it has one
#   (tests/CMakeLists.txt), instead of parsing those headers in every batch.
function(cc_tests_pch target)
  if(TARGET test_support)
    get_target_property(pch test_support PRECOMPILE_HEADERS)
    if(pch)
      target_precompile_headers(${target} REUSE_FROM test_support)
    endif()
  endif()
endfunction()

function(cc_tests name folder)
  cmake_parse_arguments(T "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*Test.cpp)
  foreach(ex ${T_EXCLUDE})
    list(FILTER all EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${ex}/")
  endforeach()
  set(unit "")
  set(integ "")
  foreach(f ${all})
    if(f MATCHES "IntegrationTest\\.cpp$")
      list(APPEND integ ${f})
    else()
      list(APPEND unit ${f})
    endif()
  endforeach()
  cc_unity_alone(${all})
  if(unit)
    add_executable(${name}_tests ${unit})
    target_link_libraries(${name}_tests PRIVATE ${T_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    cc_link_allocation_counter(${name}_tests ${unit})
    cc_tests_pch(${name}_tests)
    gtest_discover_tests(${name}_tests PROPERTIES LABELS unit DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
  if(integ)
    add_executable(${name}_itests ${integ})
    target_link_libraries(${name}_itests PRIVATE ${T_DEPS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
    cc_link_allocation_counter(${name}_itests ${integ})
    cc_tests_pch(${name}_itests)
    gtest_discover_tests(${name}_itests PROPERTIES LABELS integration DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# cc_bench(<name> <sources...> DEPS targets...)
function(cc_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()

# Every module is remembered so tests/ and bench/ can find them without
# being edited for each new folder.
function(cc_remember target folder)
  set_property(GLOBAL APPEND PROPERTY CC_MODULES "${target}|${folder}")
endfunction()

# cc_write_module_list(<file>)
#   Writes every module, lowest first, one per line: target|folder|excluded
#   sub-folders|links (lists comma-separated). The source checks read it.
function(cc_write_module_list file)
  get_property(modules GLOBAL PROPERTY CC_MODULES)
  set(text "")
  foreach(entry ${modules})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 folder)
    get_property(excl GLOBAL PROPERTY CC_MODULE_EXCLUDE_${target})
    get_property(deps GLOBAL PROPERTY CC_MODULE_DEPS_${target})
    string(REPLACE ";" "," excl "${excl}")
    string(REPLACE ";" "," deps "${deps}")
    string(APPEND text "${target}|${folder}|${excl}|${deps}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
