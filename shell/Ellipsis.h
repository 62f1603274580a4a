// Ellipsis: a title with dots that cycle through none, one, two and three, one more every half
// second of physics steps ("正在载入", "正在载入.", ...).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class Text;
}

namespace hs::shell {

class Ellipsis : public hs::Component {
public:
    hs::Ref<hs::Text> Text;
    std::string Title = "正在载入";
    float timer = 0;
    int32_t dotCount = 0;

    /// Sets the title and shows it at once, without dots.
    void SetTitle(const std::string& title);
    void OnStep() override;
};

}  // namespace hs::shell
