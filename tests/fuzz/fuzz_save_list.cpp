// libFuzzer target: loaderchecks::CheckSaveList over arbitrary bytes.
#include "tests/fuzz/loader_checks.h"

HS_LOADER_FUZZ_TARGET("save_list", loaderchecks::CheckSaveList)
