# The modules and their ranks: the one place the layering is written down. A module may depend
# on (list in its DEPS, include a header of) modules of a lower rank only; modules of the same
# rank are siblings that know nothing of each other. The top-level CMakeLists.txt adds the
# folders in this order, every module's rank goes into the layering manifest, and
# cmake/check_layering.cmake (the test layering.IncludeGraph) rejects a dependency on an equal
# or higher rank. A new module folder gets its line here, or the configuration stops.
set(HS_MODULE_RANKS
  # The engine: core, then the modules on it alone, then those on them.
  engine/core 0
  engine/tween 1
  engine/input 1
  engine/render 1
  engine/physics 1
  engine/audio 1
  engine/resources 2
  engine/ui 2
  engine/platform 2
  engine/fx 3
  # The game layer. util: helpers on the core alone; util/scene: those that need the interface
  # or physics; persistence: the records (and the settings service in front of them); shell:
  # bootstrap, configuration, loading screen, tap input, diagnostics; audio: the sound, which
  # follows the shell's scene loads and the settings; toolkit: the toolkit, whose buttons sound.
  assets 10
  util 10
  util/scene 11
  persistence 11
  shell 12
  audio 13
  toolkit 14
  camera 15
  game 16
  scenes 17
  app 18)

# The module folders in rank order (the table's order).
function(hs_module_folders out)
  set(dirs)
  set(i 0)
  list(LENGTH HS_MODULE_RANKS n)
  while(i LESS n)
    list(GET HS_MODULE_RANKS ${i} d)
    list(APPEND dirs ${d})
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The rank of the module folder `dir` (relative to the source tree), or "" when it has none.
function(hs_module_rank dir out)
  list(FIND HS_MODULE_RANKS "${dir}" at)
  set(rank "")
  if(at GREATER_EQUAL 0)
    math(EXPR next "${at} + 1")
    list(GET HS_MODULE_RANKS ${next} rank)
  endif()
  set(${out} "${rank}" PARENT_SCOPE)
endfunction()
