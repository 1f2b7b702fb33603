#pragma once
// The screens' test bench: the game's first scene in miniature (a canvas tagged "Canvas" with
// "Normal", "Fixed" and "Popup", the mask, an interface camera tagged "UICamera", the
// "GameManager" node), the panel manager, and the real screen templates read from the source
// assets and handed to the manager through its load hook. Texts come from assets/text, the
// hub, the configuration store and the analytics record start clean for every test.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "core/hub/HubComponents.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "harness/TestHarness.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateJson.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "screens/ScreenComponents.h"
#include "ui/PanelComponents.h"
#include "ui/PanelManager.h"
#include "ui/PanelMsg.h"
#include "ui/UIMask.h"
#include "ui/UIPanel.h"

namespace qv::test {

/// The source assets folder (assets/ at the top of the repository).
inline std::filesystem::path SourceAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

/// Where each screen template lives below the assets folder.
inline std::filesystem::path TemplateFile(const std::string& name) {
    if (name == "UILoading") return SourceAssets() / "Resources/panel/UILoading.json";
    return SourceAssets() / "packages/panel" / (name + ".json");
}

/// Every message of the names it was given, as (name, body text when the body is a string, the
/// asset when it is a PanelMsg).
class SentMessages {
public:
    explicit SentMessages(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const auto& name : m_names) Hub().RegisterListener(name, Delivery());
    }
    ~SentMessages() {
        for (const auto& name : m_names) Hub().RemoveListener(name, Delivery());
    }
    /// The string bodies sent under `name`, oldest first.
    std::vector<std::string> Bodies(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [n, body] : m_sent)
            if (n == name) out.push_back(body);
        return out;
    }
    /// The names of every message recorded, oldest first.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& sent : m_sent) out.push_back(sent.first);
        return out;
    }

private:
    static Facade& Hub() { return Singleton<Facade>::Current(); }
    DelMessageDelivery Delivery() {
        return DelMessageDelivery::Make(this, "record", [this](IMessage& m) {
            std::string body = "<not a string>";
            if (const auto* text = m.BodyAs<std::string>()) body = *text;
            if (const auto* panel = m.BodyAs<PanelMsg>()) body = panel->Asset;
            m_sent.emplace_back(m.Name(), body);
        });
    }
    std::vector<std::string> m_names;
    std::vector<std::pair<std::string, std::string>> m_sent;
};

/// The analytics progression events recorded so far, as "Start user_sex 2".
inline std::vector<std::string> ProgressionEvents() {
    std::vector<std::string> out;
    for (const auto& e : Analytics::Recorded()) {
        if (e.kind != AnalyticsEvent::Kind::Progression) continue;
        out.push_back(std::string(e.status == ProgressionStatus::Start ? "Start " : "Complete ") + e.name + " " +
                      std::to_string(static_cast<int>(e.value)));
    }
    return out;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHubComponents();
        RegisterPanelComponents();
        RegisterScreenComponents();
        Facade::ResetForTests();
        PanelManager::ResetForTests();
        Analytics::Reset();
        ResetStore();
        LoadTexts();
        BuildScene();
    }

    void TearDown() override {
        PanelManager::SyncLoadPanel = nullptr;
        SetUiSpriteLookup({});
        Facade::ResetForTests();
        PanelManager::ResetForTests();
        ResetStore();
    }

    static void ResetStore() {
        auto& config = ConfigManager::Current();
        config.userData = nullptr;
        config.systemSetting = nullptr;
        config.gameData = nullptr;
        config.Set(GameField::LevelParameters, std::any());
        config.Set(GameField::OverParameters, std::any());
    }

    static void LoadTexts() {
        auto& texts = LocalizationManager::Current();
        static const bool loaded = [&] {
            std::string csv;
            if (!ReadTextFile((SourceAssets() / "text/screens.csv").string(), csv)) return false;
            texts.AddCSVConfig(csv);
            return true;
        }();
        ASSERT_TRUE(loaded);
        texts.SetCurrentLanguage("English");
    }

    void BuildScene() {
        Scene& scene = h.GetScene();
        Node* cameraNode = scene.CreateNode("UICamera");
        cameraNode->SetTag("UICamera");
        cameraNode->AddComponent<Camera>();
        scene.CreateNode("GameManager");
        canvasNode = scene.CreateNode("Canvas");
        canvasNode->SetTag("Canvas");
        canvasNode->AddComponent<RectTransform>();
        canvasNode->AddComponent<CanvasScaler>();
        canvasNode->AddComponent<Canvas>();
        for (const char* name : {"Normal", "Fixed", "Popup"}) {
            Node* layer = scene.CreateNode(name, canvasNode);
            layer->AddComponent<RectTransform>()->FillParent();
        }
        Node* maskNode = scene.CreateNode("Mask", canvasNode->Find("Popup"));
        maskNode->AddComponent<RectTransform>();
        maskNode->AddComponent<UiImage>();
        maskNode->AddComponent<UIMask>();
        maskNode->SetActive(false);  // as in the first scene: raised only behind a pop-up
        PanelManager::SyncLoadPanel = [this](const std::string& path, const std::string& name, ResourcePath) {
            loads.push_back(path + "/" + name);
            return Template(name);
        };
        manager = Singleton<Facade>::Current().AddManager<PanelManager>();
    }

    /// The template of a screen, read once from the assets; null for screens not built yet.
    std::shared_ptr<Node> Template(const std::string& name) {
        if (auto it = templates.find(name); it != templates.end()) return it->second;
        std::shared_ptr<Node> made;
        if (std::filesystem::exists(TemplateFile(name))) {
            made = std::shared_ptr<Node>(LoadTemplateFile(TemplateFile(name).string()).release());
        }
        templates[name] = made;
        return made;
    }

    /// Stores the launch record of a level game, as the level list does.
    static void Launch(int index, const std::string& id, int star = 1) {
        auto launch = std::make_shared<LaunchParameters>();
        launch->index = index;
        launch->id = id;
        launch->star = star;
        ConfigManager::Current().Set(GameField::LevelParameters, launch);
    }
    /// Pictures of the given pixel sizes, by name.
    static void ServeSprites(std::map<std::string, Vec2> sizes) {
        SetUiSpriteLookup([sizes](const std::string& name) -> std::optional<UiSpriteInfo> {
            auto it = sizes.find(name);
            if (it == sizes.end()) return std::nullopt;
            return UiSpriteInfo{&it->second, it->second};
        });
    }
    /// A level manager whose level tables give each named level its block count.
    void ServeLevels(std::map<std::string, int> blocks) {
        Node* holder = h.GetScene().Find("GameManager");
        auto* levels = holder->AddComponent<LevelManager>([blocks](const std::string& id) -> std::optional<std::string> {
            auto it = blocks.find(id);
            if (it == blocks.end()) return std::nullopt;
            return "id," + id + "\nnum," + std::to_string(it->second) + "\n";
        });
        Singleton<Facade>::Current().AddManager<LevelManager>("", levels);
    }

    void Open(const std::string& asset, const std::string& type) {
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", asset, type));
    }
    void Send(const std::string& name, std::any body = {}) {
        Singleton<Facade>::Current().SendMessage(name, std::move(body));
    }

    template <class T = UIPanel>
    T* Panel(const std::string& name) const {
        return dynamic_cast<T*>(manager->CachedPanel(name));
    }
    bool Visible(const std::string& name) const {
        UIPanel* panel = manager->CachedPanel(name);
        return panel && panel->GetNode()->ActiveSelf();
    }
    /// The node at `path` below a made panel (null when either is missing).
    Node* Find(const std::string& panel, const std::string& path) const {
        UIPanel* p = manager->CachedPanel(panel);
        return p ? p->GetNode()->Find(path) : nullptr;
    }
    /// Presses the button at `path` of a panel as a click would.
    void Press(const std::string& panel, const std::string& path) {
        Node* node = Find(panel, path);
        ASSERT_TRUE(node) << panel << "/" << path;
        Button* button = node->GetComponent<Button>();
        ASSERT_TRUE(button) << panel << "/" << path;
        button->Press();
    }

    TestHarness h;
    Node* canvasNode = nullptr;
    PanelManager* manager = nullptr;
    std::map<std::string, std::shared_ptr<Node>> templates;
    std::vector<std::string> loads;
};

}  // namespace qv::test
