# The standard library's headers, with GoogleTest's for the tests, are parsed
# once per build instead of once per batch: the libraries, programs and fuzz
# targets reuse one precompiled header, the test executables another.  A
# precompiled header records the paths of the tree it was built in; the
# compiler launcher keys the units that use it on a checksum without them, so
# the cache shared by every clone on the machine stays sound.
option(QUORLIN_PCH "Precompile the standard headers and our most-used ones once for every target" ON)
# The standard headers most batches include, with those that our own headers
# bring into most of them (<span>, <cmath> and its special functions,
# <numeric>, <random>), which each batch parsed again.
set(QUORLIN_PCH_STANDARD
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <deque> <filesystem>
    <fstream> <functional> <map> <memory> <mutex> <numeric> <optional> <random> <set> <span> <sstream>
    <string> <string_view> <thread> <unordered_map> <utility> <vector>)
# Our own core headers, which nearly every batch includes: strings, resource
# strings, exceptions and formats, type information, interfaces and the
# reference-counted object.  Only these: a header that declares objects with
# an initialiser would put them in every unit, and its names beside those of
# units that never included it.
set(QUORLIN_PCH_PROJET [["platform/rtl/InfoType.h"]] [["foundation/ObjetInterfacable.h"]])
if(QUORLIN_PCH)
  # The compiler cache takes a precompiled header's users only when the
  # header records no time stamp.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
  # The compilers' modules open the header with a pragma that makes it a
  # system header, which would silence every warning of our own headers.
  set(CMAKE_PCH_PROLOGUE "")
  set(ql_pch_vide ${PROJECT_BINARY_DIR}/quorlin_pch.cpp)
  if(NOT EXISTS ${ql_pch_vide})
    file(WRITE ${ql_pch_vide} "")
  endif()
  add_library(quorlin_pch OBJECT ${ql_pch_vide})
  target_include_directories(quorlin_pch PRIVATE ${PROJECT_SOURCE_DIR})
  target_precompile_headers(quorlin_pch PRIVATE ${QUORLIN_PCH_STANDARD} ${QUORLIN_PCH_PROJET})
  if(QUORLIN_TESTS)
    add_library(quorlin_pch_tests OBJECT ${ql_pch_vide})
    target_include_directories(quorlin_pch_tests PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(quorlin_pch_tests PRIVATE GTest::gtest)
    target_precompile_headers(quorlin_pch_tests PRIVATE ${QUORLIN_PCH_STANDARD} <gtest/gtest.h>
                              ${QUORLIN_PCH_PROJET})
  endif()
endif()

# quorlin_pch(<target> [TESTS]): the target reuses the shared precompiled
# header, the test executables' with TESTS.  A target compiled otherwise than
# the shared headers (position-independent code for Qt) cannot use them: its
# library says SANS_PCH.
function(quorlin_pch cible)
  if(NOT QUORLIN_PCH)
    return()
  endif()
  if("TESTS" IN_LIST ARGN)
    target_precompile_headers(${cible} REUSE_FROM quorlin_pch_tests)
  else()
    target_precompile_headers(${cible} REUSE_FROM quorlin_pch)
  endif()
endfunction()

# One static library per top-level folder.  Sources are picked up by glob so that
# adding a unit never means editing a build file; sub-folders other than tests/
# and bench/ belong to the library too.
function(quorlin_library name)
  cmake_parse_arguments(QL "SANS_PCH" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|bench)/")
  # A sub-folder with a build file of its own is a library of its own
  # (platform/ihm under platform).
  file(GLOB_RECURSE sous_bibliotheques CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(liste ${sous_bibliotheques})
    get_filename_component(dossier ${liste} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dossier}/")
  endforeach()
  if(NOT sources)
    # A folder whose units have not landed yet still gives a library.
    set(vide ${CMAKE_CURRENT_BINARY_DIR}/${name}_vide.cpp)
    file(WRITE ${vide} "")
    set(sources ${vide})
  endif()
  add_library(${name} STATIC ${sources})
  if(NOT QL_SANS_PCH)
    quorlin_pch(${name})
  else()
    set_target_properties(${name} PROPERTIES QUORLIN_SANS_PCH ON)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QL_DEPENDS} PRIVATE ${QL_LIBS})
  quorlin_prevoir_variante_sans_qt(${name})
  if(QUORLIN_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    # tests/support/ holds fixtures other folders' tests share: a library of
    # their own, made by the folder.
    list(FILTER tests EXCLUDE REGEX "/tests/support/")
    if(tests)
      add_executable(${name}_tests ${tests})
      if(NOT QL_SANS_PCH)
        quorlin_pch(${name}_tests TESTS)
      endif()
      target_link_libraries(${name}_tests PRIVATE ${name} quorlin_test_support GTest::gtest GTest::gmock ${QL_LIBS})
      # Listed when CTest runs, not at build time: the build never runs a test.
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                           PROPERTIES ENVIRONMENT "QUORLIN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    endif()
  endif()
  set(benches)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench)
    file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  endif()
  if(benches AND NOT QUORLIN_BENCHMARKS)
    # Not built here, but its includes are checked all the same.
    file(RELATIVE_PATH dossier_bench ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/bench)
    set(relatives)
    foreach(b ${benches})
      file(RELATIVE_PATH b ${PROJECT_SOURCE_DIR} ${b})
      list(APPEND relatives ${b})
    endforeach()
    quorlin_couche_declaree(${name}_bench bench ${dossier_bench} SOURCES ${relatives} LIENS ${name} ${QL_LIBS})
  endif()
  if(QUORLIN_BENCHMARKS AND benches)
    add_executable(${name}_bench ${benches})
    if(NOT QL_SANS_PCH)
      quorlin_pch(${name}_bench)
    endif()
    target_link_libraries(${name}_bench PRIVATE ${name} quorlin_support_essai benchmark::benchmark_main ${QL_LIBS})
    quorlin_essai_bench(${name}_bench)
  endif()
endfunction()

# In the tests' build with the benchmarks on (the test command's), each
# benchmark program is also a test that runs every benchmark once, one
# iteration, to show that they link and run; the figures come from
# scripts/bench.sh's Release build.  A program whose benchmarks start the
# controller takes the controller tests' lock.
function(quorlin_essai_bench cible)
  if(NOT QUORLIN_TESTS)
    return()
  endif()
  add_test(NAME Banc.${cible} COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/bench.sh --essai $<TARGET_FILE:${cible}>)
  set_tests_properties(Banc.${cible} PROPERTIES TIMEOUT 300)
  if(cible MATCHES "^(controleur|console_users|console_users_import|console_settings|console_support|console_delegation)_bench$")
    set_tests_properties(Banc.${cible} PROPERTIES RESOURCE_LOCK controleur)
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Couches.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SansQt.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Ressources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ConsoleWeb.cmake)
