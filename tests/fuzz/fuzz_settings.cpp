// libFuzzer target: loaderchecks::CheckSettings over arbitrary bytes.
#include "tests/fuzz/loader_checks.h"

HS_LOADER_FUZZ_TARGET("settings", loaderchecks::CheckSettings)
