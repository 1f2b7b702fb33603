// quorvel: reads the command line, sets up the application and its scene, runs the main loop.

#include <exception>
#include <iostream>

#include "core/startup/GameBoot.h"
#include "platform/MainLoop.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Log.h"
#include "platform/scene/Scene.h"
#include "platform/uirender/UiDemo.h"
#include "platform/uirender/UiRendering.h"

int main(int argc, char** argv) {
    const auto parsed = qv::ParseCommandLine(argc, argv);
    if (!parsed.Ok()) {
        std::cerr << "quorvel: " << parsed.error << "\n\n" << qv::UsageText();
        return qv::kUsageExitStatus;
    }
    if (parsed.options.help) {
        std::cout << qv::UsageText();
        return 0;
    }
    try {
        // The scene is declared after the application so it is torn down first: components
        // that write preferences while being destroyed still reach them, and the application's
        // destructor then saves them.
        qv::RegisterAllComponents();
        qv::InstallSpriteLibraryLookup();  // interface images find their sprites from the start
        qv::InstallTextMeasurer();
        qv::Application app(parsed.options);
        app.MakeCurrent();
        qv::Scene scene;
        scene.MakeCurrent();
        if (parsed.options.demoUi)
            qv::BuildUiDemo(scene);
        else if (!qv::LoadFirstScene(scene))
            return 1;
        return qv::RunMainLoop(scene, app);
    } catch (const std::exception& e) {
        qv::Log::Exception(std::string("main: ") + e.what());
    } catch (...) {
        qv::Log::Exception("main: unknown exception");
    }
    return 1;
}
