#include "engine/core/object.h"

namespace hs {

namespace {
int64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), alive_(std::make_shared<int>(0)) {}

Object::~Object() { alive_.reset(); }

}  // namespace hs
