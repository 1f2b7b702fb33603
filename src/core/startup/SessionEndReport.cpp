/*
 * Sends one analytics completion event when the application quits.
 */
#include "core/startup/SessionEndReport.h"

#include "platform/sdk/Analytics.h"

namespace qv {

void SessionEndReport::OnApplicationQuit() { Analytics::ProgressionEvent(ProgressionStatus::Complete, "game_Hadrelo", 2); }

}  // namespace qv
