#pragma once
// The current player record of the configuration store, made (and logged) when a screen needs
// it before the loading screen set one.

#include <memory>
#include <string>

#include "data/ConfigManager.h"
#include "data/DefaultRecords.h"
#include "platform/app/Log.h"

namespace qv {

inline UserData& CurrentPlayer(const std::string& screen) {
    auto& user = ConfigManager::Current().userData;
    if (!user) {
        Log::Warning(screen + ": no current player record; starting a new one");
        user = std::make_shared<UserData>(DefaultUserData());
    }
    return *user;
}

}  // namespace qv
