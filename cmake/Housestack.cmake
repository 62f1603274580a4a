# Helpers shared by every folder's CMakeLists.txt.

function(hs_find_dependencies)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET GLOBAL SDL2_ttf)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET GLOBAL SDL2_image)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
  find_package(box2d REQUIRED GLOBAL)
  find_package(nlohmann_json 3 REQUIRED GLOBAL)
  find_package(OpenSSL REQUIRED GLOBAL)
  find_package(CURL REQUIRED GLOBAL)
  find_package(Threads REQUIRED GLOBAL)
  find_package(GTest REQUIRED GLOBAL)
  find_package(benchmark REQUIRED GLOBAL)
endfunction()

set(HS_WARNINGS -Wall -Wextra)

# hs_module(<name> [DEPS targets...]): a library from the .cpp files of the current folder
# (recursively). Target name is hs_<name>. A folder with no sources yields an interface library.
function(hs_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(hs_${name} STATIC ${srcs})
    target_include_directories(hs_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(hs_${name} PRIVATE ${HS_WARNINGS})
    target_link_libraries(hs_${name} PUBLIC ${M_DEPS})
  else()
    add_library(hs_${name} INTERFACE)
    target_include_directories(hs_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(hs_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# hs_test(<name> [DEPS targets...]): one GoogleTest program from the .cpp files of the
# current folder, registered with CTest test by test.
function(hs_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "test_${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${HS_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} hs_testing GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# hs_bench(<name> [DEPS targets...]): one Google Benchmark program bench_<name> from the .cpp
# files of the current folder.
function(hs_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "bench_${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(bench_${name} ${srcs})
  target_compile_options(bench_${name} PRIVATE ${HS_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
