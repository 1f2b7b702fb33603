/*
 * Prepares the program to run: it fills the component registry, loads the first scene and, when
 * the options ask for it, sets up an automatic play-through. LoadFirstScene starts autoplay only
 * after the scene has loaded. In headless runs the autoplay result becomes the application's exit
 * status, 0 for success and 1 otherwise.
 */
#include "core/startup/GameBoot.h"

#include "core/hub/HubComponents.h"
#include "core/startup/SessionEndReport.h"
#include "core/startup/GameMain.h"
#include "core/startup/GameMananger.h"
#include "data/DataComponents.h"
#include "game/GameComponents.h"
#include "game/autoplay/LevelBuilder.h"
#include "net/log/QuorvelLogManager.h"
#include "platform/PlatformComponents.h"
#include "platform/PrefsSaver.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"
#include "screens/ScreenComponents.h"
#include "ui/PanelComponents.h"
#include "util/EasyAnimation.h"

namespace qv {

void RegisterAllComponents() {
    RegisterPlatformComponents();
    RegisterHubComponents();
    RegisterDataComponents();
    RegisterPanelComponents();
    RegisterGameComponents();
    RegisterScreenComponents();
    RegisterUtilComponents();
    auto& registry = ComponentRegistry::Instance();
    // The string becomes the type's registered name and need not match the C++ one:
    // QuorvelGame::Main is plain "Main" here. MonoSingleton, for one, names the nodes it makes
    // after registered names.
    registry.Register<QuorvelGame::Main, Base>("Main");
    registry.Register<GameMananger, Manager>("GameMananger");
    registry.Register<SessionEndReport, Base>("SessionEndReport");
    registry.Register<QuorvelLogManager, Component>("QuorvelLogManager",
                                         {Field("visible", &QuorvelLogManager::visible),
                                          Field("restrictLogCount", &QuorvelLogManager::restrictLogCount),
                                          Field("maxLogs", &QuorvelLogManager::maxLogs),
                                          Field("collapse", &QuorvelLogManager::collapse),
                                          Field("m_SetsResolution", &QuorvelLogManager::m_SetsResolution)});
}

void StartAutoplay(Scene& scene, const std::string& levels) {
    auto* builder = scene.CreateNode("LevelBuilder")->AddComponent<LevelBuilder>();
    builder->levels = LevelBuilder::ParseLevels(levels);
    // A run cut short before every level is judged has not passed.
    if (Application* app = Application::Current(); app && app->IsHeadless()) app->SetExitStatus(1);
    // Runs later, when the builder reports its runs, so the application is looked up again rather
    // than captured. Outside headless mode nothing happens here: no status is set and no quit is
    // requested.
    builder->onDone = [](const std::vector<BuilderRun>& runs) {
        Application* app = Application::Current();
        if (!app || !app->IsHeadless()) return;
        // An empty list counts as failure, and one run without exactly 3 stars is enough to fail:
        // 3, 3, 2 gives exit status 1, while 3, 3, 3 gives 0.
        bool all = !runs.empty();
        for (const BuilderRun& run : runs) all = all && run.Stars() == 3;
        app->SetExitStatus(all ? 0 : 1);
        app->Quit();
    };
}

bool LoadFirstScene(Scene& scene) {
    Application* app = Application::Current();
    if (!app) {
        Log::Error("GameBoot.LoadFirstScene: no application is running");
        return false;
    }
    PrefsSaver::Ensure(scene, app->GetPrefs());  // a changed preference is on disk by the frame's end
    const std::string file = (app->ResourcesPath() / kFirstScene).string();
    // A result of 0 or less counts as a failed load, and autoplay is then not started.
    if (LoadSceneFile(scene, file) > 0) {
        if (const auto& autoplay = app->Options().autoplay) StartAutoplay(scene, *autoplay);
        return true;
    }
    Log::Error("GameBoot.LoadFirstScene: the first scene " + file + " could not be loaded");
    return false;
}

}  // namespace qv
