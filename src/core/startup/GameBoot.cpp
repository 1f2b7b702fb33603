#include "core/startup/GameBoot.h"

#include "core/hub/HubComponents.h"
#include "core/startup/GameMain.h"
#include "core/startup/GameMananger.h"
#include "data/DataComponents.h"
#include "game/GameComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/app/PrefsSaver.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateJson.h"
#include "screens/ScreenComponents.h"
#include "ui/PanelComponents.h"

namespace qv {

void RegisterAllComponents() {
    RegisterPlatformComponents();
    RegisterHubComponents();
    RegisterDataComponents();
    RegisterPanelComponents();
    RegisterGameComponents();
    RegisterScreenComponents();
    auto& registry = ComponentRegistry::Instance();
    registry.Register<QuorvelGame::Main>("Main", "Base");
    registry.Register<GameMananger>("GameMananger", "Manager");
}

bool LoadFirstScene(Scene& scene) {
    Application* app = Application::Current();
    if (!app) {
        Log::Error("GameBoot.LoadFirstScene: no application is running");
        return false;
    }
    PrefsSaver::Ensure(scene, app->GetPrefs());  // a changed preference is on disk by the frame's end
    const std::string file = (app->ResourcesPath() / kFirstScene).string();
    if (LoadSceneFile(scene, file) > 0) return true;
    Log::Error("GameBoot.LoadFirstScene: the first scene " + file + " could not be loaded");
    return false;
}

}  // namespace qv
