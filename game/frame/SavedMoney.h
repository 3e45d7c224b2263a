#pragma once
// The one place the player's money is written to the save file: each write leaves a log line naming the operation
// that paid or charged, "money: BEFORE -> AFTER (OPERATION)", so a change of the saved money without one can be found.
#include <string_view>

namespace saved_money {

inline constexpr std::string_view kLogPrefix = "money: ";

// Saves `after` as the money; `before` is what the operation started from.
void Save(int before, int after, std::string_view operation);

} // namespace saved_money
