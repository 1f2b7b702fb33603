#pragma once
// SaveRecord: any of the three records a save file holds.

#include <variant>

#include "data/records/GameData.h"
#include "data/records/SystemSetting.h"
#include "data/records/UserData.h"

namespace qv {

using SaveRecord = std::variant<SystemSetting, GameData, UserData>;

}  // namespace qv
