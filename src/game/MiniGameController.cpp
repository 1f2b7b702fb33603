/*
 * Sends LoadGameFinish, with no body, each time the component is enabled.
 */
#include "game/MiniGameController.h"

#include "core/hub/GameField.h"

namespace qv {

void MiniGameController::OnEnable() { APP().SendMessage(GameField::LoadGameFinish); }

}  // namespace qv
