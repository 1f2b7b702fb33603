// quorvel_empty_window: the start-up benchmark's baseline. The same platform the game runs on
// (application, scene, main loop, the same renderer and audio driver) with an empty scene, so
// its peak memory is what the driver's window costs before the game adds anything.
//
//   quorvel_empty_window --headless --frames 60 --data-dir DIR
#include <iostream>

#include "platform/MainLoop.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/scene/Scene.h"

int main(int argc, char** argv) {
    const auto parsed = qv::ParseCommandLine(argc, argv);
    if (!parsed.Ok()) {
        std::cerr << "quorvel_empty_window: " << parsed.error << "\n";
        return qv::kUsageExitStatus;
    }
    qv::Application app(parsed.options);
    app.MakeCurrent();
    qv::Scene scene;
    scene.MakeCurrent();
    return qv::RunMainLoop(scene, app);
}
