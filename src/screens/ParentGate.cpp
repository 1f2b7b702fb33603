#include "screens/ParentGate.h"

#include <string>
#include <utility>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "platform/app/Log.h"
#include "ui/PanelMsg.h"

namespace qv {

namespace {

/// The one request the gate answers: there is one gate screen, so one request at a time.
struct Request {
    std::function<void()> onPassed;
    std::function<void()> onRefused;
    bool waiting = false;
    bool shown = false;
};

Request& Waiting() {
    static Request request;
    return request;
}

}  // namespace

namespace parent_gate {

bool LockOn() {
    const auto& settings = ConfigManager::Current().systemSetting;
    return !settings || settings->childLock;
}

void Shown() { Waiting().shown = true; }

std::function<void()> Settle(bool passed) {
    Request& request = Waiting();
    if (!request.waiting) return {};
    std::function<void()> answer = passed ? std::move(request.onPassed) : std::move(request.onRefused);
    request = {};
    return answer;
}

void Forget() {
    if (Waiting().waiting) Log::Info("ParentGate.Forget: the gate went away unanswered; the door stays shut");
    Waiting() = {};
}

}  // namespace parent_gate

void PassParentGate(std::function<void()> onPassed, std::function<void()> onRefused) {
    if (!parent_gate::LockOn()) {
        if (onPassed) onPassed();
        return;
    }
    Request& request = Waiting();
    if (request.waiting) {
        // The gate is already up for another door; this one stays shut.
        Log::Warning("ParentGate.PassParentGate: the gate is already open for another request");
        if (onRefused) onRefused();
        return;
    }
    request = {std::move(onPassed), std::move(onRefused), true, false};
    Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UILock", "UILock"));
    if (!Waiting().shown) {
        // Without its screen the gate cannot be passed: a locked door stays locked.
        Log::Error("ParentGate.PassParentGate: the gate screen \"UILock\" did not show; the door stays shut");
        if (auto refused = parent_gate::Settle(false)) refused();
    }
}

}  // namespace qv
