#pragma once
// Shared pieces of the panel tests: a scene like the game's first one, built in code (a canvas
// tagged "Canvas" with its scaler and the layers "Normal", "Fixed", "Popup", the mask under
// "Popup", an interface camera tagged "UICamera"), tiny panel templates handed to the panel
// manager through its load hook, and panel classes of every kind that write down what is done
// to them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Facade.h"
#include "core/hub/Global.h"
#include "core/hub/HubComponents.h"
#include "harness/TestHarness.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "ui/PanelComponents.h"
#include "ui/PanelManager.h"
#include "ui/PanelMsg.h"
#include "ui/UIMask.h"
#include "ui/UIPanel.h"

namespace qv::test {

/// What panels were asked to do, as "Display:Name", "Hiding:Name", "Redisplay:Name", "Freeze:Name".
inline std::vector<std::string>& PanelCalls() {
    static std::vector<std::string> calls;
    return calls;
}

/// A panel class with fixed display settings that records its calls.
template <UIFormType Layer, UIShowMode Mode, UILucency Mask = UILucency::Lucency>
class RecordingPanel : public UIPanel {
public:
    void Awake() override {
        _CurrentUIType.UIForm_Type = Layer;
        _CurrentUIType.UIForm_Show = Mode;
        _CurrentUIType.UIForm_Lucency = Mask;
    }
    void Display() override {
        Note("Display");
        UIPanel::Display();
    }
    void Hiding() override {
        Note("Hiding");
        UIPanel::Hiding();
    }
    void Redisplay() override {
        Note("Redisplay");
        UIPanel::Redisplay();
    }
    void Freeze() override {
        Note("Freeze");
        UIPanel::Freeze();
    }

private:
    void Note(const char* what) { PanelCalls().push_back(std::string(what) + ":" + PanelName()); }
};

using NormalPanel = RecordingPanel<UIFormType::Normal, UIShowMode::Normal>;
using FixedPanel = RecordingPanel<UIFormType::Fixed, UIShowMode::Normal>;
using PopupPanel = RecordingPanel<UIFormType::PopUp, UIShowMode::Normal, UILucency::ImPenetrable>;
using StackPanel = RecordingPanel<UIFormType::PopUp, UIShowMode::ReverseChange, UILucency::Translucence>;
using HideOtherPanel = RecordingPanel<UIFormType::PopUp, UIShowMode::HideOther, UILucency::Lucency>;
using SeeThroughPanel = RecordingPanel<UIFormType::PopUp, UIShowMode::Normal, UILucency::Pentrate>;

/// A component that is no panel.
class NotAPanel : public Component {};

inline void RegisterTestPanels() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<NormalPanel>("TestNormal", "UIPanel");
    registry.Register<FixedPanel>("TestFixed", "UIPanel");
    registry.Register<PopupPanel>("TestPopup", "UIPanel");
    registry.Register<StackPanel>("TestStack", "UIPanel");
    registry.Register<HideOtherPanel>("TestHideOther", "UIPanel");
    registry.Register<SeeThroughPanel>("TestSeeThrough", "UIPanel");
    registry.Register<NotAPanel>("NotAPanel", "Component");
}

/// A panel template: a node with a RectTransform placed anywhere but filling its parent.
inline std::shared_ptr<Node> MakePanelTemplate(const std::string& name) {
    auto root = std::make_shared<Node>(name);
    auto* rt = root->AddComponent<RectTransform>();
    rt->m_AnchorMin = rt->m_AnchorMax = {0.5f, 0.5f};
    rt->m_SizeDelta = {300, 200};
    root->SetLocalScale({2, 2, 1});
    root->AddChild(std::make_unique<Node>("Content"));
    return root;
}

/// Resets the hub and the panel manager's class-wide state around each test.
class PanelTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHubComponents();
        RegisterPanelComponents();
        RegisterTestPanels();
        Facade::ResetForTests();
        PanelManager::ResetForTests();
        PanelCalls().clear();
    }
    void TearDown() override {
        Facade::ResetForTests();
        PanelManager::ResetForTests();
    }
    static Facade& Hub() { return Singleton<Facade>::Current(); }
};

/// The parts of PanelScene a test may leave out.
struct PanelSceneParts {
    bool camera = true;
    bool mask = true;
};

/// The game's first scene in miniature, with templates served by the load hook.
struct PanelScene {
    static constexpr float kCameraDepth = 1;

    explicit PanelScene(LaunchOptions options = {}, PanelSceneParts parts = {}) : h(std::move(options)) {
        Scene& scene = h.GetScene();
        if (parts.camera) {
            cameraNode = scene.CreateNode("UICamera");
            cameraNode->SetTag("UICamera");
            camera = cameraNode->AddComponent<Camera>();
            camera->SetDepth(kCameraDepth);
        }
        canvasNode = scene.CreateNode("Canvas");
        canvasNode->SetTag("Canvas");
        canvasNode->AddComponent<RectTransform>();
        scaler = canvasNode->AddComponent<CanvasScaler>();
        canvasNode->AddComponent<Canvas>();
        for (const char* name : {"Normal", "Fixed", "Popup"}) {
            Node* layer = scene.CreateNode(name, canvasNode);
            layer->AddComponent<RectTransform>()->FillParent();
        }
        if (parts.mask) {
            Node* maskNode = scene.CreateNode("Mask", canvasNode->Find("Popup"));
            maskNode->AddComponent<RectTransform>();
            maskNode->AddComponent<UiImage>();
            mask = maskNode->AddComponent<UIMask>();
        }
        PanelManager::SyncLoadPanel = [this](const std::string& path, const std::string& name, ResourcePath way) {
            loads.push_back(path + "/" + name + "#" + std::to_string(static_cast<int>(way)));
            auto it = templates.find(name);
            return it == templates.end() ? nullptr : it->second;
        };
    }

    ~PanelScene() { PanelManager::SyncLoadPanel = nullptr; }

    /// Adds the manager as start-up does (its creation step runs now).
    PanelManager* AddManager() { return manager = Singleton<Facade>::Current().AddManager<PanelManager>(); }
    void Serve(const std::string& name) { templates[name] = MakePanelTemplate(name); }
    void Open(const std::string& asset, const std::string& type, ResourcePath load = ResourcePath::Default) {
        Singleton<Facade>::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", asset, type, load));
    }
    void Close(const std::string& name) {
        Singleton<Facade>::Current().SendMessage(Global::Colse_UIPanel, std::string(name));
    }
    Node* Layer(const char* name) const { return canvasNode->Find(name); }
    /// The panel's node, or null when it was never made.
    Node* PanelNode(const std::string& name) const {
        UIPanel* panel = manager ? manager->CachedPanel(name) : nullptr;
        return panel ? panel->GetNode() : nullptr;
    }
    bool Visible(const std::string& name) const {
        Node* node = PanelNode(name);
        return node && node->ActiveSelf();
    }
    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        for (UIPanel* panel : manager->StackedPanels()) names.push_back(panel ? panel->PanelName() : "(gone)");
        return names;
    }

    TestHarness h;
    Node* cameraNode = nullptr;
    Camera* camera = nullptr;
    Node* canvasNode = nullptr;
    CanvasScaler* scaler = nullptr;
    UIMask* mask = nullptr;
    PanelManager* manager = nullptr;
    std::map<std::string, std::shared_ptr<Node>> templates;
    std::vector<std::string> loads;
};

}  // namespace qv::test
