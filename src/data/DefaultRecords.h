#pragma once
// The records a new player starts with: what start-up and the loading screen use when there is
// no save file, or when a save file cannot be read.

#include <type_traits>

#include "data/records/SaveRecord.h"

namespace qv {

/// Volumes 0.3 and 1.0, no language yet, child lock on.
SystemSetting DefaultSystemSetting();
/// No level stars, an empty ranking.
GameData DefaultGameData();
/// The device's identifier (empty when no application runs), no name, Boy, Age0_2.
UserData DefaultUserData();

template <class T>
T DefaultRecord() {
    if constexpr (std::is_same_v<T, SystemSetting>) return DefaultSystemSetting();
    if constexpr (std::is_same_v<T, GameData>) return DefaultGameData();
    if constexpr (std::is_same_v<T, UserData>) return DefaultUserData();
}

}  // namespace qv
