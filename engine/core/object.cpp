/*
 * Hands out object ids and the shared token that handles watch, and turns the use of a dead or
 * unset handle into a message that goes to the installed handler or, without one, to stderr
 * followed by abort.
 */
#include "engine/core/object.h"

#include <cstdio>
#include <cstdlib>

namespace hs {

namespace {
int64_t g_nextId = 1;
}

// Only the token's lifetime matters, not the int in it; the Refs hold it weakly.
Object::Object() : id_(g_nextId++), alive_(std::make_shared<int>(0)) {}

// Does nothing if releaseToken() dropped the token earlier.
Object::~Object() { alive_.reset(); }

namespace {
RefFailureHandler g_refFailure = nullptr;
}

RefFailureHandler SetRefFailureHandler(RefFailureHandler h) {
    RefFailureHandler old = g_refFailure;
    g_refFailure = h;
    return old;
}

std::string RefTypeFromSignature(const char* where) {
    // GCC: "... [with T = hs::Crane]"; Clang: "... [T = hs::Crane]".
    std::string s = where ? where : "";
    const size_t at = s.find("T = ");
    if (at == std::string::npos) return "?";
    const size_t from = at + 4;
    size_t to = s.find_first_of(";]", from);
    if (to == std::string::npos) to = s.size();
    return s.substr(from, to - from);
}

namespace detail {
void RefCheckFailed(const char* where, bool destroyed) {
    const std::string message = "Ref<" + RefTypeFromSignature(where) + "> " +
        (destroyed ? "used after its object was destroyed" : "used while it names no object");
    if (g_refFailure) {
        g_refFailure(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}
}  // namespace detail

}  // namespace hs
