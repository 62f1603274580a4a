// libFuzzer target: loaderchecks::CheckPlayerSave over arbitrary bytes.
#include "tests/fuzz/loader_checks.h"

HS_LOADER_FUZZ_TARGET("player_save", loaderchecks::CheckPlayerSave)
