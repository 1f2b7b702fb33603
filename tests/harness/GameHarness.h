#pragma once
// GameHarness: the real game, booted headless on the built data folder with a fresh persistent
// folder: every component type registered, the first scene loaded, frames stepped on the
// virtual clock. Tests then play it as a player would, tapping the widgets they see.
//
//   GameHarness game;                                   // a first run: nothing saved yet
//   ASSERT_TRUE(game.StepUntilShowing("UIGender"));
//   game.TapWidget("UIGender", "Boy");
//
// Before the scene loads, `beforeBoot` may put files into the persistent folder (a returning
// player's saves, a damaged file). The process-wide state the game keeps (hub registrations,
// managers, configuration store, text tables, analytics record) starts clean for every boot, so
// several harnesses may run one after the other in one test.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "harness/TestHarness.h"

namespace qv {
class Node;
class PanelManager;
class UIPanel;
}  // namespace qv

namespace qv::test {

struct GameBootOptions {
    LaunchOptions launch;
    /// Runs once the persistent folder exists, before the first scene is loaded.
    std::function<void(const std::filesystem::path& dataDir)> beforeBoot;
};

class GameHarness {
public:
    /// A minute of game time: enough for any screen change of start-up.
    static constexpr int kPatience = 3600;

    explicit GameHarness(GameBootOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    TestHarness& Frames() { return *m_harness; }
    const std::filesystem::path& DataDir() const { return m_harness->DataDir(); }
    /// <persistent folder>/Temp/SaveManager/<name>.binary
    std::filesystem::path SaveFile(const std::string& name) const;
    /// False when the first scene could not be loaded.
    bool Booted() const { return m_booted; }

    /// The panel manager, once start-up has added it.
    PanelManager* Panels() const;
    /// A panel the manager has made, or null.
    UIPanel* Panel(const std::string& name) const;
    /// The panel is made and active in the scene.
    bool Showing(const std::string& name) const;
    /// Steps frames until the panel shows; false after `maxFrames`.
    bool StepUntilShowing(const std::string& name, int maxFrames = kPatience);

    /// The node at `path` below a made panel, or null.
    Node* Find(const std::string& panel, const std::string& path) const;
    /// Taps the centre of the widget at `path` of a showing panel with a finger. False (nothing
    /// tapped) when the widget is missing or not active.
    bool TapWidget(const std::string& panel, const std::string& path);
    /// The text the player reads on the text widget at `path` of a panel ("" when none).
    std::string TextOf(const std::string& panel, const std::string& path) const;

private:
    static void ResetProcessState();

    std::unique_ptr<TestHarness> m_harness;
    std::string m_oldAssetsDir;
    bool m_hadAssetsDir = false;
    bool m_booted = false;
};

}  // namespace qv::test
