/*
 * Adds the framework's managers in answer to one message: first Loom, then the list from
 * AddManagers, after which the command withdraws itself. A standard exception in one step is
 * logged and skips the steps after it, the withdrawal included.
 */
#include "core/startup/StartupFrameWorkCommand.h"

#include <exception>

#include "core/hub/Global.h"
#include "core/hub/Loom.h"
#include "core/hub/ObjectPoolManager.h"
#include "core/hub/TimerManager.h"
#include "core/startup/GameMananger.h"
#include "data/ResourceManager.h"
#include "data/SoundManager.h"
#include "platform/app/Log.h"
#include "ui/PanelManager.h"

namespace qv {

void StartupFrameWorkCommand::Execute(IMessage&) {
    try {
        APP().AddManager<Loom>();
        AddManagers();
        APP().RemoveCommand(this, {Global::FrameWork_StartUp});
    } catch (const std::exception& e) {
        Log::Error(std::string("StartupFrameWorkCommand---Execute---=") + e.what());
    }
}

void StartupFrameWorkCommand::AddManagers() {
    // A filled list replaces the whole built-in order: with one registered type, only Loom and
    // that type are added.
    if (!managers.empty()) {
        for (const auto& add : managers) add(APP());
        return;
    }
    APP().AddManager<ResourceManager>();
    APP().AddManager<PanelManager>();
    APP().AddManager<ObjectPoolManager>();
    APP().AddManager<SoundManager>();
    APP().AddManager<TimerManager>();
    APP().AddManager<GameMananger>();
}

}  // namespace qv
