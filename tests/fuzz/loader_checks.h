// What every loader must do with any bytes at all: never throw or crash, end with a record that
// is its defaults or values of the input, keep a file it could not read beside itself with the
// same bytes, and write back only what it reads again. Each check takes the raw input, runs the
// loader through its real path (a file in a scratch data folder where the loader reads a file)
// and returns what went wrong, or an empty text. The fuzz targets and the damaged-input table
// test share them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace loaderchecks {

/// Points the persistent data folder at a scratch folder (in memory where the system has one)
/// and silences the log; call once.
void Init();

std::string CheckSettings(const std::string& bytes);
std::string CheckPlayerSave(const std::string& bytes);
std::string CheckSaveList(const std::string& bytes);
std::string CheckJsonTable(const std::string& bytes);
/// Deciphering arbitrary text; and the input itself enciphered and deciphered again.
std::string CheckCipher(const std::string& bytes);

}  // namespace loaderchecks

/// Defines the libFuzzer entry point of one check: the input aborts with the check's message
/// when the check finds something wrong.
#define HS_LOADER_FUZZ_TARGET(label, check)                                                  \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                \
        static bool ready = (loaderchecks::Init(), true);                                    \
        (void)ready;                                                                         \
        std::string problem = check(std::string(reinterpret_cast<const char*>(data), size)); \
        if (!problem.empty()) {                                                              \
            std::fprintf(stderr, "%s: %s\n", label, problem.c_str());                        \
            std::abort();                                                                    \
        }                                                                                    \
        return 0;                                                                            \
    }
