# The game's own font: the installed CJK font cut to the characters the game shows
# (cmake/cut_font.py, the same cut the browser build packs into its page), made at build time
# into <build>/font/housestack.ttf. The engine falls back to it when fontconfig finds no font
# that covers Chinese, so the interface keeps its texts on a machine whose font setup is broken
# or stripped. Nothing binary is committed: the file is made from Debian's fonts-wqy-microhei
# with Debian's fonttools, which scripts/install-deps.sh installs.

set(HS_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The installed CJK font the game's own font is cut from")

# hs_fallback_font(<target>): <target> is built after the font and knows its path as
# HS_FALLBACK_FONT_PATH.
function(hs_fallback_font target)
  if(NOT TARGET hs_font)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    find_program(HS_PYFTSUBSET pyftsubset)
    if(NOT HS_PYFTSUBSET)
      message(FATAL_ERROR "pyftsubset not found: the game's own font is cut with it "
                          "(Debian package fonttools; scripts/install-deps.sh installs it)")
    endif()
    if(NOT EXISTS ${HS_FONT_SOURCE})
      message(FATAL_ERROR "font ${HS_FONT_SOURCE} missing: the game's own font is cut from it "
                          "(Debian package fonts-wqy-microhei; scripts/install-deps.sh installs it)")
    endif()
    # Runs on every build: the script walks the sources and cuts again only when a character
    # came or went.
    add_custom_target(hs_font
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/cut_font.py ${CMAKE_SOURCE_DIR}
              ${HS_FONT_SOURCE} ${CMAKE_BINARY_DIR}/font ${HS_PYFTSUBSET}
      BYPRODUCTS ${CMAKE_BINARY_DIR}/font/housestack.ttf ${CMAKE_BINARY_DIR}/font/chars.txt
      VERBATIM)
  endif()
  add_dependencies(${target} hs_font)
  target_compile_definitions(${target} PRIVATE HS_FALLBACK_FONT_PATH="${CMAKE_BINARY_DIR}/font/housestack.ttf")
endfunction()
