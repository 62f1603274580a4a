#include "shell/Ellipsis.h"

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace hs::shell {

void Ellipsis::SetTitle(const std::string& title) {
    Title = title;
    if (Text) Text->set_text(title);
}

void Ellipsis::OnStep() {
    timer += hs::Time::step;
    // Twenty-five steps of 0.02 s add up to a hair under 0.5 in floats; they count as half a second.
    if (timer + 1e-4f < 0.5f) return;
    timer = 0;
    dotCount = (dotCount + 1) % 4;
    if (Text) Text->set_text(Title + std::string(static_cast<size_t>(dotCount), '.'));
}

}  // namespace hs::shell
