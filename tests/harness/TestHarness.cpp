/*
 * Boots a headless Application and a Scene on temporary folders, then lets a test drive them frame
 * by frame. The pointer calls only queue input for the next RunFrame, so the gesture methods
 * follow each queued step with a frame. The scene is torn down before the application, and the
 * folders go last because their member is declared first.
 */
#include "harness/TestHarness.h"

#include <cstdlib>
#include <map>
#include <string>

#include "core/hub/HubComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/render/RenderSetup.h"
#include "platform/uirender/UiRendering.h"
#include "platform/scene/Frame.h"

namespace qv::test {

TestHarness::TestHarness(LaunchOptions options) {
    // Only the root made by m_folders is removed at the end, so a folder named in the options
    // survives for a second boot.
    m_dataDir = options.dataDir.value_or(m_folders.DataDir());
    const auto& dataDir = m_dataDir;
    const auto& cacheDir = m_folders.CacheDir();
    options.headless = true;
    options.dataDir = dataDir;
    options.cacheDir = cacheDir;
    if (!options.seed) options.seed = 20261223;
    std::map<std::string, std::string> env = {{"QUORVEL_DATA_DIR", dataDir.string()},
                                              {"QUORVEL_CACHE_DIR", cacheDir.string()},
                                              {"LANG", "en_US.UTF-8"}};
    // The one value copied from the process environment; when it is unset the table gets no entry
    // at all.
    if (const char* assets = std::getenv("QUORVEL_ASSETS_DIR")) env["QUORVEL_ASSETS_DIR"] = assets;
    m_app = std::make_unique<Application>(std::move(options), EnvironmentFromTable(std::move(env)),
                                          ExecutableFolder());
    m_app->MakeCurrent();
    RegisterPlatformComponents();
    RegisterHubComponents();
    m_scene = std::make_unique<Scene>();
    m_scene->MakeCurrent();
}

TestHarness::~TestHarness() {
    m_scene.reset();  // first: components may still write preferences while torn down
    m_app.reset();
}

RenderService* TestHarness::EnableRendering(bool forceSoftware) {
    return AttachPlatformRendering(*m_scene, *m_app, nullptr, {forceSoftware});
}

void TestHarness::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) RunFrame(*m_scene, delta);
}

Input& TestHarness::GetInput() { return Input::Ensure(*m_scene); }

void TestHarness::PointerDown(Vec2 position, int finger, PointerKind kind) {
    GetInput().QueuePointerDown(finger, position, kind);
}

void TestHarness::PointerMove(Vec2 position, int finger, PointerKind kind) {
    GetInput().QueuePointerMove(finger, position, kind);
}

void TestHarness::PointerUp(Vec2 position, int finger, PointerKind kind) {
    GetInput().QueuePointerUp(finger, position, kind);
}

void TestHarness::Tap(float x, float y, int finger) {
    PointerDown({x, y}, finger);
    StepFrames(1);
    PointerUp({x, y}, finger);
    StepFrames(1);
}

void TestHarness::Drag(Vec2 from, Vec2 to, int frames, int finger) {
    // Zero or negative counts become one move straight to the end point.
    if (frames < 1) frames = 1;
    PointerDown(from, finger);
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // Dragging from x 100 to 400 in 10 frames moves about 30 pixels a frame: 130 first, 400
        // last.
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), finger);
        StepFrames(1);
    }
    PointerUp(to, finger);
    StepFrames(1);
}

void TestHarness::TypeText(const std::string& text) {
    GetInput().QueueText(text);
    StepFrames(1);
}

void TestHarness::PressKey(Key key) {
    GetInput().QueueKey(key);
    StepFrames(1);
}

void TestHarness::Wheel(Vec2 position, Vec2 notches) {
    // The wheel event carries no position, so the mouse move has to be queued before it.
    GetInput().QueuePointerMove(0, position, PointerKind::Mouse);
    GetInput().QueueWheel(notches);
    StepFrames(1);
}

bool TestHarness::StepUntil(const std::function<bool()>& done, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RunFrame(*m_scene, delta);
    }
    // Looks once more after the last frame, so a condition met by that frame counts; with
    // maxFrames 0 it is simply tested once.
    return done();
}

}  // namespace qv::test
