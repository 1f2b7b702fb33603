/*
 * Boots the real game on the built data folder inside a TestHarness and lets a test find panels,
 * wait for them, tap widgets and read texts. The constructor sets the environment, clears
 * process-wide state and loads the first scene; the destructor takes this down and restores the
 * assets variable. Lookups run from the panel manager to a cached panel to a node below it, and a
 * gap on the way gives null, false or an empty text.
 */
#include "harness/GameHarness.h"

#include <cstdlib>

#include "core/hub/Facade.h"
#include "core/hub/Loom.h"
#include "core/startup/GameBoot.h"
#include "core/startup/StartupFrameWorkCommand.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "platform/scene/Node.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/sdk/Analytics.h"
#include "core/hub/Define.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/uirender/UiRendering.h"
#include "ui/PanelManager.h"
#include "ui/UIPanel.h"

#ifndef QUORVEL_BUILT_DATA_DIR
#error "the game harness boots on the built data folder (QUORVEL_BUILT_DATA_DIR)"
#endif

namespace qv::test {

GameHarness::GameHarness(GameBootOptions options) {
    if (const char* old = std::getenv("QUORVEL_ASSETS_DIR")) {
        m_hadAssetsDir = true;
        // Copied at once, because the setenv below may invalidate the pointer from getenv. The
        // flag keeps a variable that was unset apart from one that was empty.
        m_oldAssetsDir = old;
    }
    setenv("QUORVEL_ASSETS_DIR", QUORVEL_BUILT_DATA_DIR, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // headless, as the game's own headless runs
    ResetProcessState();
    m_harness = std::make_unique<TestHarness>(options.launch);
    LocalizationManager::Current() = LocalizationManager();  // the harness's device language
    RegisterAllComponents();
    InstallSpriteLibraryLookup();
    InstallTextMeasurer();
    // The last chance to change files before the game reads them: the data folder is known, but no
    // scene has been loaded.
    if (options.beforeBoot) options.beforeBoot(DataDir());
    m_booted = LoadFirstScene(m_harness->GetScene());
}

GameHarness::~GameHarness() {
    SaveLoadManager::WaitForBackgroundSaves();  // nothing lands in the next test's folders
    // The scene is destroyed before the process state is cleared, so its objects can still reach
    // their managers while they go.
    m_harness.reset();
    ResetProcessState();
    if (m_hadAssetsDir)
        setenv("QUORVEL_ASSETS_DIR", m_oldAssetsDir.c_str(), 1);
    else
        unsetenv("QUORVEL_ASSETS_DIR");
}

// Runs before the boot and again after the teardown, so neither an earlier test nor this one
// leaves managers, panels or settings behind.
void GameHarness::ResetProcessState() {
    Facade::ResetForTests();
    PanelManager::ResetForTests();
    Loom::ResetForTests();
    StartupFrameWorkCommand::managers.clear();
    ConfigManager::Current() = ConfigManager();
    Analytics::Reset();
    AdvertSdk::Reset();
    Define::ShowOtherAD = false;
}

std::filesystem::path GameHarness::SaveFile(const std::string& name) const {
    return DataDir() / "Temp" / SaveLoadManager::kFolder / (name + ".binary");
}

PanelManager* GameHarness::Panels() const { return Singleton<Facade>::Current().GetManager<PanelManager>(); }

// Finds a panel once it has been made, even if it is hidden now; Showing adds the visibility test.
UIPanel* GameHarness::Panel(const std::string& name) const {
    PanelManager* panels = Panels();
    return panels ? panels->CachedPanel(name) : nullptr;
}

bool GameHarness::Showing(const std::string& name) const {
    UIPanel* panel = Panel(name);
    return panel && panel->GetNode()->ActiveInHierarchy();
}

bool GameHarness::StepUntilShowing(const std::string& name, int maxFrames) {
    return m_harness->StepUntil([&] { return Showing(name); }, maxFrames);
}

Node* GameHarness::Find(const std::string& panel, const std::string& path) const {
    UIPanel* made = Panel(panel);
    return made ? made->GetNode()->Find(path) : nullptr;
}

// Taps the centre of the widget's screen rectangle. True means that the tap was sent, not that the
// widget reacted: something lying over it could take the tap.
bool GameHarness::TapWidget(const std::string& panel, const std::string& path) {
    Node* node = Find(panel, path);
    if (!node || !node->ActiveInHierarchy()) return false;
    auto* rect = node->GetComponent<RectTransform>();
    if (!rect) return false;
    m_harness->Tap(rect->ScreenRect().Center());
    return true;
}

// An empty result can mean a missing panel, node or Text component as well as a text that is
// empty.
std::string GameHarness::TextOf(const std::string& panel, const std::string& path) const {
    Node* node = Find(panel, path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->DisplayText() : std::string();
}

}  // namespace qv::test
