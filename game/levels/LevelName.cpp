#include "game/levels/LevelName.h"

#include "engine/ui/Text.h"
#include "game/levels/Levels.h"

namespace game {

void LevelName::OnEnable() {
    if (autoSet) SetLevel(Levels::AbsoluteLevelIndex());
}

void LevelName::SetLevel(int v) {
    if (!textLevel) return;
    // A plain replacement: a designer's format with stray braces must not throw.
    std::string text = format;
    const std::string number = std::to_string(static_cast<long long>(v) + 1);  // no overflow at the int limit
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    textLevel->SetText(std::move(text));
}

}  // namespace game
