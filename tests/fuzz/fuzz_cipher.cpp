// libFuzzer target: loaderchecks::CheckCipher over arbitrary bytes.
#include "tests/fuzz/loader_checks.h"

HS_LOADER_FUZZ_TARGET("cipher", loaderchecks::CheckCipher)
