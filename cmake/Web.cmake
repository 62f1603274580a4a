# The browser build (emcmake cmake -DHS_WEB=ON, see scripts/build-web.sh). The libraries are the
# ones that script builds for WebAssembly into HS_WEB_PREFIX; they get the same target names as
# the desktop's packages, so no folder's CMakeLists.txt needs to know which build it is in.
# Libraries the browser replaces (fontconfig, libcurl; threads are not used) are empty targets.

set(HS_WEB_PREFIX "$ENV{HOME}/.cache/housestack-web/prefix" CACHE PATH "Libraries built for the browser")
# build-web.sh passes the installed font cut to the game's characters; the whole one also works.
set(HS_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH "Font file packed into the page")
# Where the page's file system has the font (the engine opens its first face there).
set(HS_WEB_FONT_PATH "/fonts/housestack-font")

# After the modules' own -Wall: clang's note about class/struct in declarations matters for
# another platform's ABI only, and the coroutine header's deprecation is what web-compat answers.
list(APPEND HS_WARNINGS -Wno-mismatched-tags -Wno-deprecated-experimental-coroutine)

function(hs_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;ARCHIVES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  foreach(a IN LISTS L_ARCHIVES)
    if(NOT EXISTS ${HS_WEB_PREFIX}/lib/${a})
      message(FATAL_ERROR "${HS_WEB_PREFIX}/lib/${a} is missing: run scripts/build-web.sh")
    endif()
    target_link_libraries(${target} INTERFACE ${HS_WEB_PREFIX}/lib/${a})
  endforeach()
  if(L_INCLUDES)
    target_include_directories(${target} INTERFACE ${L_INCLUDES})
  endif()
endfunction()

function(hs_find_web_dependencies)
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "HS_WEB needs the emscripten toolchain: configure with emcmake cmake")
  endif()
  set(inc ${HS_WEB_PREFIX}/include)
  hs_web_library(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 ARCHIVES libSDL2.a)
  hs_web_library(PkgConfig::SDL2_TTF INCLUDES ${inc}/SDL2 ARCHIVES libSDL2_ttf.a libfreetype.a)
  hs_web_library(PkgConfig::SDL2_IMAGE INCLUDES ${inc}/SDL2 ARCHIVES libSDL2_image.a)
  hs_web_library(PkgConfig::FONTCONFIG)
  hs_web_library(box2d::box2d INCLUDES ${inc} ARCHIVES libbox2d.a)
  hs_web_library(nlohmann_json::nlohmann_json INCLUDES ${inc})
  hs_web_library(OpenSSL::Crypto INCLUDES ${inc} ARCHIVES libcrypto.a)
  hs_web_library(CURL::libcurl)
  hs_web_library(Threads::Threads)
  # The engine reports failures by exception in places (JSON text, the frame's error catch).
  add_compile_options(-fexceptions)
  # What the browser compiler's C++ library lacks of C++20 (see the files in web-compat/).
  add_compile_options(-fcoroutines-ts
    "SHELL:-isystem ${CMAKE_SOURCE_DIR}/cmake/web-compat"
    "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web-compat/charconv_float.h")
  add_link_options(-fexceptions)
endfunction()

# The icons web/paint_icons.cpp paints (PAM pictures; build-web.sh paints them before configuring).
set(HS_WEB_ICONS "${CMAKE_BINARY_DIR}/icons" CACHE PATH "Folder of the page's painted icons")

# The page: housestack.js/.wasm/.data in <build>/web, and around them (the target web_page, which
# builds the program first) index.html, the manifest, the icons, the service worker and the
# compressed copies (web/pack_page.py).
function(hs_web_program target)
  set(out ${CMAKE_BINARY_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})
  target_compile_definitions(hs_engine_render PRIVATE HS_WEB_FONT_PATH="${HS_WEB_FONT_PATH}")
  if(NOT EXISTS ${HS_WEB_FONT})
    message(FATAL_ERROR "font ${HS_WEB_FONT} missing (Debian package fonts-wqy-microhei)")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/sdl2_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=4MB
    -sFETCH=1
    -sFORCE_FILESYSTEM=1
    -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    # What SDL2's browser backend (its sound above all) calls in emscripten's JavaScript.
    # (through a file: the names begin with '$', which make and the shell would eat).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl2_library_funcs.json
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
    "SHELL:--preload-file ${HS_WEB_FONT}@${HS_WEB_FONT_PATH}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js ${HS_WEB_FONT})
  file(GLOB icons ${HS_WEB_ICONS}/*.pam)
  if(NOT icons)
    message(FATAL_ERROR "no icons in ${HS_WEB_ICONS}: scripts/build-web.sh paints them (web/paint_icons.cpp)")
  endif()
  set(src ${CMAKE_SOURCE_DIR}/web)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(OUTPUT ${out}/sw.js ${out}/index.html
    COMMAND Python3::Interpreter ${src}/pack_page.py ${out} ${src} ${HS_WEB_ICONS}
    DEPENDS ${target} ${src}/pack_page.py ${src}/index.html ${src}/sw.js ${src}/manifest.webmanifest ${icons}
    COMMENT "Packing the page (icons, manifest, service worker, compressed copies)"
    VERBATIM)
  add_custom_target(web_page ALL DEPENDS ${out}/sw.js ${out}/index.html)
endfunction()
