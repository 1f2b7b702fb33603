// PanelManager: creation (canvas, layers, scaler match, listeners), the two message handlers,
// the menu music node and the read-only views of its state.
#include "ui/PanelManager.h"

#include <exception>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/Global.h"
#include "data/ResourceManager.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeName.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/PanelMsg.h"
#include "ui/UIPanel.h"

namespace qv {

namespace {

// OnDestroy builds the same binding again to remove what Awake registered, so both go through
// here.
DelMessageDelivery OpenHandler(PanelManager* manager) {
    return DelMessageDelivery::Bind(manager, &PanelManager::OpenUIPanel);
}
DelMessageDelivery CloseHandler(PanelManager* manager) {
    return DelMessageDelivery::Bind(manager, &PanelManager::ColseUIPanel);
}

/// The panel name carried by a Colse_UIPanel body, or null when the body is not a string.
const std::string* NameIn(const std::any& body, std::string& scratch) {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. A body
    // made from a string literal holds a const char*, hence the second try.
    if (const auto* text = std::any_cast<std::string>(&body)) return text;
    if (const auto* chars = std::any_cast<const char*>(&body)) {
        if (!*chars) return nullptr;
        // The copy lives in the caller's scratch, which must outlive the use of the returned
        // pointer.
        scratch = *chars;
        return &scratch;
    }
    return nullptr;
}

}  // namespace

std::string PanelManager::Who() const {
    return WithoutNamespace(TypeName());
}

// ---- creation --------------------------------------------------------------------------------

void PanelManager::Awake() {
    // Only the lists are emptied; no panel is hidden or destroyed here.
    cachePanel.clear();
    stackPanel.clear();
    showPanel.clear();
    FindCanvas();
    ApplyScreenMatch();
    APP().RegisterListener(Global::Open_UIPanel, OpenHandler(this));
    APP().RegisterListener(Global::Colse_UIPanel, CloseHandler(this));
    // Raised last, so a subscriber that opens a screen finds the layers looked up and the handlers
    // registered.
    if (Init.ListenerCount() > 0) Init.Invoke();
}

void PanelManager::OnDestroy() {
    // Without this the hub would keep handlers bound to a manager that is gone.
    APP().RemoveListener(Global::Open_UIPanel, OpenHandler(this));
    APP().RemoveListener(Global::Colse_UIPanel, CloseHandler(this));
}

void PanelManager::FindCanvas() {
    Scene* scene = GetScene();
    Node* found = scene ? scene->FindWithTag("Canvas") : nullptr;
    // Stored even when null: ApplyScreenMatch warns about a missing scaler only if there is a
    // canvas, so a missing canvas is reported once.
    canvas = found;
    if (!found) {
        Log::Error(Who() + ".Awake: no node tagged Canvas; panels are placed at the scene's roots.");
        return;
    }
    m_Canvas = found->GetComponent<CanvasScaler>();
    canvasNormal = found->Find("Normal");
    canvasFixed = found->Find("Fixed");
    canvasPopup = found->Find("Popup");
    if (!canvasNormal || !canvasFixed || !canvasPopup)
        Log::Error(Who() + ".Awake: the Canvas lacks one of its layers Normal, Fixed, Popup.");
}

void PanelManager::ApplyScreenMatch() {
    CanvasScaler* scaler = m_Canvas.Get();
    if (!scaler) {
        if (canvas) Log::Warning(Who() + ".Awake: the Canvas has no CanvasScaler.");
        return;
    }
    const Vec2 screen = Canvas::ScreenSize();
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    // Screens up to twice as high as wide scale by height, taller ones by width.
    const int quotient = width > 0 ? height / width : 0;
    // The division drops the remainder: 1080 x 1920 gives 1 and matches height (1), 1080 x 2400
    // gives 2 and matches width (0). Exactly twice as high, 1080 x 2160, also gives 2. A landscape
    // screen or a zero width gives 0 and matches height.
    scaler->SetMatchWidthOrHeight(quotient < 2 ? 1.0f : 0.0f);
}

// ---- messages --------------------------------------------------------------------------------

void PanelManager::OpenUIPanel(IMessage& message) {
    // A std::exception thrown while the panel opens ends here as a log entry and does not reach
    // the sender.
    try {
        const std::any& body = message.Body();
        if (!body.has_value()) {
            Log::Error(Who() + ".OpenUIPanel: Body of INotification is empty.");
            return;
        }
        const PanelMsg* msg = message.BodyAs<PanelMsg>();
        if (!msg) {
            Log::Error(Who() + ".OpenUIPanel: Body of INotification is't PanelMsg.");
            return;
        }
        const PanelMsg request = *msg;  // receivers may replace the body meanwhile
        Show(request.Type, request.Path, request.Asset, request.Load);
        // Comes after Show, so that a panel shown by this request already counts.
        UpdateMenuMusic();
    } catch (const std::exception& e) {
        Log::Error(Who() + "---Execute---=" + e.what());
    }
}

void PanelManager::ColseUIPanel(IMessage& message) {
    try {
        const std::any& body = message.Body();
        if (!body.has_value()) {
            Log::Error(Who() + ".OpenUIPanel: Body of INotification is empty.");
            return;
        }
        std::string scratch;
        const std::string* name = NameIn(body, scratch);
        if (!name) {
            Log::Error(Who() + ".ColseUIPanel: Body of INotification is't string.");
            return;
        }
        // Copied because name may point into the message's body, which receivers may replace while
        // Hide runs.
        const std::string panelName = *name;
        Hide(panelName);
    } catch (const std::exception& e) {
        Log::Error(Who() + "---Execute---=" + e.what());
    }
}

// ---- menu music ------------------------------------------------------------------------------

void PanelManager::UpdateMenuMusic() {
    Node* normal = canvasNormal.Get();
    if (!normal) return;
    bool anyShown = false;
    // Only direct children count, by their own active flag; one that is being destroyed no longer
    // does.
    for (const auto& child : normal->Children())
        if (child->ActiveSelf() && !child->IsBeingDestroyed()) anyShown = true;
    // The music node is made the first time a normal screen shows: by then the sound manager
    // that plays it exists (the loading screen opens before it does).
    if (!BGMNormal && !m_menuMusicTried && anyShown) {
        // One attempt: a missing template is reported once, not at every screen change.
        m_menuMusicTried = true;
        Template music;
        if (auto* resources = GetManager<ResourceManager>())
            music = resources->LoadSync<Node>("Prefab", "NormalBGM", ResourcePath::BuiltIn);
        Scene* scene = GetScene();
        if (music && scene) {
            // Kept under the manager's node, apart from the layer whose children decide whether it
            // is active.
            Node* made = scene->Instantiate(*music, GetNode());
            made->SetName(music->Name());
            BGMNormal = made;
        } else {
            Log::Error(Who() + ".OpenUIPanel: the menu music template Prefab/NormalBGM could not be loaded.");
        }
    }
    Node* music = BGMNormal.Get();
    // Switched only on a real change, so opening a second normal screen leaves the music node
    // alone.
    if (music && music->ActiveSelf() != anyShown) music->SetActive(anyShown);
}

// ---- state -----------------------------------------------------------------------------------

UIPanel* PanelManager::CachedPanel(const std::string& name) const { return Lookup(cachePanel, name); }

std::vector<std::string> PanelManager::ShownPanelNames() const {
    std::vector<std::string> names;
    for (const auto& [key, panel] : showPanel) names.push_back(key);
    return names;
}

std::vector<UIPanel*> PanelManager::StackedPanels() const {
    std::vector<UIPanel*> panels;
    // A panel that is gone comes out as null and keeps its place, so check each pointer.
    for (const auto& panel : stackPanel) panels.push_back(panel.Get());
    return panels;
}

Node* PanelManager::LayerNode(UIFormType layer) const {
    switch (layer) {
        case UIFormType::PopUp: return canvasPopup.Get();
        case UIFormType::Fixed: return canvasFixed.Get();
        // Shares the final return, which also covers a value outside the enumeration. The result
        // is null when the layer was not found, and InstantiateTemplate then sets no parent.
        case UIFormType::Normal: break;
    }
    return canvasNormal.Get();
}

void PanelManager::ResetForTests() {
    // Init and the hooks are static and outlive a manager; a live manager's panels and lists are
    // not touched.
    Init.RemoveAllListeners();
    SyncLoadPanel = nullptr;
    AsyncLoadPanel = nullptr;
}

}  // namespace qv
