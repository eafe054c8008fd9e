/*
 * Fills an amount into a format string and writes the result to a UI text, when a value is set or,
 * if autoSetOnEnable is on, when the component is enabled.
 */
#include "game/economy/CoinsText.h"

#include "engine/ui/Text.h"

namespace game {

std::string CoinsText::FormatAmount(const std::string& format, int amount) {
    // A plain substitution: a designer's format never throws nor reads stray arguments.
    static constexpr std::string_view kPlaceholder = "{0}";
    const std::string number = std::to_string(amount);
    std::string out;
    std::size_t from = 0;
    // The search resumes after the placeholder just found: "x{0}!" with 5 appends "x" and "5"
    // here, and the tail "!" is added below.
    for (std::size_t at; (at = format.find(kPlaceholder, from)) != std::string::npos;
         from = at + kPlaceholder.size())
        out.append(format, from, at - from).append(number);
    out.append(format, from, std::string::npos);
    return out;
}

void CoinsText::SetValue(int rewardCoinsForComplete) {
    value = rewardCoinsForComplete;
    if (textCoins) textCoins->SetText(FormatAmount(format, value));
}

void CoinsText::OnEnable() {
    if (autoSetOnEnable && textCoins) textCoins->SetText(FormatAmount(format, value));
}

}  // namespace game
