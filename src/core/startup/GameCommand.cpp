/*
 * Switches the game fields in answer to two messages and keeps the controllers made so far in
 * m_games. Both messages hide the known fields first; a run message then shows one, taken from the
 * map if it is held there and otherwise instantiated. Execute logs standard exceptions instead of
 * passing them on, so a run without a resource loader or scene ends with the known fields hidden.
 */
#include "core/startup/GameCommand.h"

#include <exception>

#include "core/hub/Global.h"
#include "data/ResourceManager.h"
#include "game/field/MiniGameController.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv {

void GameCommand::Execute(IMessage& message) {
    try {
        if (message.Name() == Global::Game_Run) {
            const std::string* name = message.BodyAs<std::string>();
            Run(name ? *name : std::string());
        } else if (message.Name() == Global::Game_Over) {
            DeactivateAll();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("GameCommand---Execute---=") + e.what());
    }
}

MiniGameController* GameCommand::Field(const std::string& name) const {
    const auto it = m_games.find(name);
    return it == m_games.end() ? nullptr : it->second.Get();
}

void GameCommand::Run(const std::string& fieldName) {
    DeactivateAll();
    // A null reference in the map counts the same as a name never used, so the field is then made
    // anew.
    if (MiniGameController* held = Field(fieldName)) {
        held->GetNode()->SetActive(true);
        return;
    }
    auto* resources = APP().GetManager<ResourceManager>();
    Scene* scene = Scene::Current();
    if (!resources || !scene) throw std::runtime_error("no resource loader or scene to make " + fieldName);
    for (const auto& field : resources->LoadSync<Node>("scene", ResourcePath::BuiltIn)) {
        if (!field || field->Name() != fieldName) continue;
        Node* instance = scene->Instantiate(*field);
        if (auto* controller = instance->GetComponent<MiniGameController>()) {
            // Stored before the activation, so Field can already return this controller while the
            // node becomes active.
            m_games[fieldName].Reset(controller);
            instance->SetActive(true);
        } else {
            scene->Destroy(instance);  // not a game field: it must not stay in the scene
        }
    }
}

void GameCommand::DeactivateAll() {
    for (auto& [name, controller] : m_games)
        if (MiniGameController* game = controller.Get()) game->GetNode()->SetActive(false);
}

}  // namespace qv
