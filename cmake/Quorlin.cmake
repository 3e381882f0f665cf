# One static library per top-level folder.  Sources are picked up by glob so that
# adding a unit never means editing a build file; sub-folders other than tests/
# and bench/ belong to the library too.
function(quorlin_library name)
  cmake_parse_arguments(QL "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(tests|bench)/")
  if(NOT sources)
    # A folder whose units have not landed yet still gives a library.
    set(vide ${CMAKE_CURRENT_BINARY_DIR}/${name}_vide.cpp)
    file(WRITE ${vide} "")
    set(sources ${vide})
  endif()
  add_library(${name} STATIC ${sources})
  # foundation, console_foundation and serialisation use one another.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${QL_DEPENDS} PRIVATE ${QL_LIBS})
  if(QUORLIN_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} quorlin_test_support GTest::gtest GTest::gmock ${QL_LIBS})
      # Listed when CTest runs, not at build time: the build never runs a test.
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                           PROPERTIES ENVIRONMENT "QUORLIN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    endif()
  endif()
  if(QUORLIN_BENCHMARKS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench)
    file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
    if(benches)
      add_executable(${name}_bench ${benches})
      target_link_libraries(${name}_bench PRIVATE ${name} benchmark::benchmark_main ${QL_LIBS})
    endif()
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Ressources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ConsoleWeb.cmake)
