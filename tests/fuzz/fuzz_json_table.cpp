// libFuzzer target: loaderchecks::CheckJsonTable over arbitrary bytes.
#include "tests/fuzz/loader_checks.h"

HS_LOADER_FUZZ_TARGET("json_table", loaderchecks::CheckJsonTable)
