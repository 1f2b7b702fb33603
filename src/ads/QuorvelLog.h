#pragma once
// QuorvelLog: the game's thin wrapper over the analytics service, used by start-up.

#include <string>

#include "platform/sdk/Analytics.h"

namespace qv {

class QuorvelLog {
public:
    static void DesignEvent(const std::string& eventName, float eventValue) {
        Analytics::DesignEvent(eventName, eventValue);
    }
    static void ProgressionEvent(const std::string& eventName, int eventValue, ProgressionStatus status) {
        Analytics::ProgressionEvent(status, eventName, eventValue);
    }
};

}  // namespace qv
