// libFuzzer target: loaderchecks::CheckCipher over arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (loaderchecks::Init(), true);
    (void)ready;
    std::string problem = loaderchecks::CheckCipher(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "cipher: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
