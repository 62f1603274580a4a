# Helpers shared by every folder's CMakeLists.txt.
#
# Layering. Engine modules (engine/<name>) wrap the third-party libraries; they link them
# PRIVATE, so no other module sees their headers or include paths. Game-layer modules (every
# other folder) and their tests also get cmake/forbidden first on their include path: its
# headers stand in for SDL, Box2D, fontconfig and libcurl and stop the build with a message
# saying which engine module to use instead. The include graph (internal headers, declared
# module dependencies, the ranks of cmake/Ranks.cmake) is checked by the test
# `layering.IncludeGraph` (cmake/check_layering.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/Font.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Ranks.cmake)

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
set(HS_FORBIDDEN_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/forbidden)

# True when `dir` (absolute) lies in the engine layer.
function(hs_is_engine_dir dir out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(rel MATCHES "^(engine|tests/engine|bench)(/|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Game-layer targets may not reach the libraries the engine wraps.
function(hs_guard_layer target)
  hs_is_engine_dir(${CMAKE_CURRENT_SOURCE_DIR} engine)
  if(NOT engine)
    target_include_directories(${target} BEFORE PRIVATE ${HS_FORBIDDEN_INCLUDES})
  endif()
endfunction()

# Records a module's folder, its rank and the modules it declares, for the include-graph check.
function(hs_record_module target)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  hs_module_rank("${rel}" rank)
  if(rel MATCHES "^tests/")
    set(rank "test")  # test support may reach any module
  elseif(rank STREQUAL "")
    message(FATAL_ERROR "${target} (${rel}) has no rank: give its folder one in cmake/Ranks.cmake, "
                        "above every module it uses and below every module that uses it")
  endif()
  set(deps)
  foreach(d IN LISTS ARGN)
    if(d MATCHES "^hs_")
      list(APPEND deps ${d})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY HS_MODULES "${target}")
  set_property(GLOBAL PROPERTY HS_MODULE_DIR_${target} "${rel}")
  set_property(GLOBAL PROPERTY HS_MODULE_RANK_${target} "${rank}")
  set_property(GLOBAL PROPERTY HS_MODULE_DEPS_${target} "${deps}")
endfunction()

# The .cpp files of the current folder and its subfolders, leaving out every subfolder that is a
# module of its own (one with a CMakeLists.txt).
function(hs_module_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(l IN LISTS lists)
    get_filename_component(sub ${l} DIRECTORY)
    string(LENGTH "${sub}/" n)
    set(kept)
    foreach(s IN LISTS srcs)
      string(SUBSTRING "${s}" 0 ${n} head)
      if(NOT head STREQUAL "${sub}/")
        list(APPEND kept ${s})
      endif()
    endforeach()
    set(srcs ${kept})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# hs_module(<name> [DEPS modules...] [LIBS libraries...] [PUBLIC_LIBS libraries...]): a library
# hs_<name> from the .cpp files of the current folder (recursively, but not those of a subfolder
# that is a module of its own); a folder with no sources yields an interface library. <name> is
# the folder path with / turned into _ (engine/core: engine_core).
#   DEPS         our modules whose headers this one uses (linked PUBLIC)
#   LIBS         third-party libraries used only inside the module (linked PRIVATE)
#   PUBLIC_LIBS  third-party libraries that the module's public headers include
function(hs_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;PUBLIC_LIBS" ${ARGN})
  # A ranked module is named after its folder: engine/core builds hs_engine_core.
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" expected "${rel}")
  hs_module_rank("${rel}" rank)
  if(NOT rank STREQUAL "" AND NOT name STREQUAL expected)
    message(FATAL_ERROR "the module of ${rel} is hs_${name}; name it after its folder: hs_module(${expected} ...)")
  endif()
  hs_module_sources(srcs)
  if(srcs)
    add_library(hs_${name} STATIC ${srcs})
    target_include_directories(hs_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(hs_${name} PRIVATE ${HS_WARNINGS})
    target_link_libraries(hs_${name} PUBLIC ${M_DEPS} ${M_PUBLIC_LIBS} PRIVATE ${M_LIBS})
    hs_guard_layer(hs_${name})
  else()
    add_library(hs_${name} INTERFACE)
    target_include_directories(hs_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(hs_${name} INTERFACE ${M_DEPS} ${M_PUBLIC_LIBS})
  endif()
  hs_record_module(hs_${name} ${M_DEPS})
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
  hs_guard_layer(test_${name})
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# hs_bench(<name> [OWN_MAIN] [DEPS targets...]): one Google Benchmark program bench_<name> from
# the .cpp files of the current folder. OWN_MAIN: the program has its own main() (one that turns
# a failed workload check into a failing exit status).
function(hs_bench name)
  cmake_parse_arguments(B "OWN_MAIN" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "bench_${name}: no sources yet, skipped")
    return()
  endif()
  add_executable(bench_${name} ${srcs})
  target_compile_options(bench_${name} PRIVATE ${HS_WARNINGS})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} benchmark::benchmark)
  if(NOT B_OWN_MAIN)
    target_link_libraries(bench_${name} PRIVATE benchmark::benchmark_main)
  endif()
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Writes the recorded modules for cmake/check_layering.cmake (call once, after every folder).
function(hs_write_layering_manifest path)
  get_property(mods GLOBAL PROPERTY HS_MODULES)
  set(text "")
  foreach(m IN LISTS mods)
    get_property(dir GLOBAL PROPERTY HS_MODULE_DIR_${m})
    get_property(rank GLOBAL PROPERTY HS_MODULE_RANK_${m})
    get_property(deps GLOBAL PROPERTY HS_MODULE_DEPS_${m})
    string(REPLACE ";" " " deps "${deps}")
    string(APPEND text "${m}|${dir}|${rank}|${deps}\n")
  endforeach()
  file(WRITE ${path} "${text}")
endfunction()
