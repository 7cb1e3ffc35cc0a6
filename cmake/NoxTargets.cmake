# nox_library(NAME DEPENDS dep...): one static library from every .cpp below the
# calling folder. Headers are included as "folder/sub/file.h" from src/.
set(NOX_WARNINGS -Wall -Wextra -Werror)
if(NOX_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The sanitizers' instrumentation makes GCC report uninitialised reads inside
  # std::variant that cannot happen; the plain build keeps the warning.
  list(APPEND NOX_WARNINGS -Wno-maybe-uninitialized)
endif()

function(nox_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder that holds no code yet still gives its dependents the chain below it.
    add_library(nox_${name} INTERFACE)
    target_include_directories(nox_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${NOX_GENERATED_INCLUDE_DIR})
    target_link_libraries(nox_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(nox_${name} STATIC ${sources})
  target_include_directories(nox_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${NOX_GENERATED_INCLUDE_DIR})
  target_compile_options(nox_${name} PRIVATE ${NOX_WARNINGS})
  target_link_libraries(nox_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# nox_test(FOLDER DEPENDS lib...): one GoogleTest binary from tests/FOLDER/*.cpp.
function(nox_test folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(target nox_${folder}_tests)
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${NOX_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} nox_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    NOX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" NOX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NOX_SOURCE_DIR=${PROJECT_SOURCE_DIR};NOX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# nox_bench(NAME SOURCES... DEPENDS lib...): a Google Benchmark program (built, never run by ctest).
function(nox_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_compile_options(bench_${name} PRIVATE ${NOX_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
endfunction()
