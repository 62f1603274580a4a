// SimpleNumberRoller: a text that animates a number towards a target and shows it through a
// format callback after every step of the roll.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace hs {
class Text;
}

namespace hs::game {

class SimpleNumberRoller : public hs::Component {
public:
    /// The text written to; taken from this object at creation when left empty.
    hs::Ref<hs::Text> targetText;
    /// Seconds of one roll.
    float animationDuration = 1;

    /// Rolls from wherever the last roll stands to `targetValue`, writing fun(current) after
    /// every step. A roll still running is cancelled (not completed) first.
    void RollTo(float targetValue, std::function<std::string(float)> fun);
    /// Cancels a running roll where it stands; the text keeps what it showed last.
    void Stop();
    /// Writes `str` at once.
    void Set(const std::string& str);

    float currentValue() const { return currentValue_; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    float currentValue_ = 0;
};

}  // namespace hs::game
