/*
 * Writes the new balance under the "money" key first, then logs the change; the old balance goes
 * only into the log line.
 */
#include "game/frame/SavedMoney.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"

namespace saved_money {

void Save(int before, int after, std::string_view operation) {
    engine::SaveFile::Save("money", after);
    engine::Log::info(std::string(kLogPrefix) + std::to_string(before) + " -> " + std::to_string(after) + " (" +
                      std::string(operation) + ")");
}

} // namespace saved_money
