#pragma once
// PanelManager: makes, layers, shows and hides the screens. It listens for Global::Open_UIPanel
// (body PanelMsg) and Global::Colse_UIPanel (body: the panel's name, a std::string).
//
// A screen is made once from its node template (the name of the template is the panel's name):
// the instance gets a new component of the PanelMsg's class (a registered UIPanel subclass),
// whose creation step sets its UIType; it is then put under the canvas layer of its type
// ("Normal", "Fixed" or "Popup" below the node tagged "Canvas"), stretched over it, and kept
// for the rest of the process. Showing follows the panel's show mode:
//   Normal         shown once, hidden by its own close;
//   ReverseChange  pushed over the panel below it (which stays visible); any close of such a
//                  panel pops the top one and redisplays the next;
//   HideOther      hides every shown and stacked panel; its close brings them back (the shown
//                  ones first, then the stack from top to bottom).
// After every open, the menu music node (template "NormalBGM" of the built-in folder "Prefab",
// kept under the manager's node) is active exactly when a direct child of "Normal" is active.
//
// Templates: the sync way (the one used) asks the resource loader's BuiltIn way, then the
// configuration cache entry under the panel's name (a std::shared_ptr<Node>); the async way
// asks the cache first, then the loader. The two hooks replace the loader when set (tests).
//
// Problems are logged and the request dropped. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/hub/IMessage.h"
#include "core/hub/Manager.h"
#include "data/ResourcePath.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiEvent.h"
#include "ui/UIType.h"

namespace qv {

class CanvasScaler;
class Node;
class UIPanel;

class PanelManager : public Manager {
public:
    using Template = std::shared_ptr<Node>;
    using SyncLoadHook = std::function<Template(const std::string& path, const std::string& name, ResourcePath)>;
    using AsyncLoadHook = std::function<void(const std::string& path, const std::string& name, ResourcePath,
                                             std::function<void(Template)> done)>;

    /// Raised at the end of every manager's creation step (the entry opens the loading screen).
    static inline UiEvent<> Init;
    /// When set, replaces the built-in synchronous template load.
    static inline SyncLoadHook SyncLoadPanel;
    /// When set, replaces the built-in asynchronous template load.
    static inline AsyncLoadHook AsyncLoadPanel;

    /// How templates are acquired; Sync unless changed.
    CallWay way = CallWay::Sync;

    // ---- steps --------------------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

    // ---- showing and hiding (type: a registered UIPanel subclass name; "" is UIPanel) ----------
    virtual void Show(const std::string& type, const std::string& path, const std::string& name,
                      ResourcePath resources);
    virtual void Hide(const std::string& name);
    virtual void Show(const std::string& name, UIPanel* panel);
    /// Empties the stack without hiding anything.
    virtual void ClearStack();

    // ---- acquiring templates -------------------------------------------------------------------
    virtual void AsyncAcquirePanel(const std::string& type, const std::string& path, const std::string& name,
                                   ResourcePath resources);
    virtual void SyncAcquirePanel(const std::string& type, const std::string& path, const std::string& name,
                                  ResourcePath resources);
    /// Makes, caches, places and shows the panel; null (logged) for an empty template or a
    /// class that cannot be made into a panel.
    virtual UIPanel* InstantiateTemplate(const std::string& type, const Template& panelTemplate);
    virtual Template SyncLoad(const std::string& path, const std::string& name, ResourcePath resources);
    virtual void AsyncLoad(const std::string& path, const std::string& name, ResourcePath resources,
                           std::function<void(Template)> action);

    // ---- message handlers ----------------------------------------------------------------------
    void OpenUIPanel(IMessage& message);
    void ColseUIPanel(IMessage& message);

    // ---- state, for screens and tests ----------------------------------------------------------
    /// A panel made so far, or null.
    UIPanel* CachedPanel(const std::string& name) const;
    /// Names of the panels shown in Normal or HideOther mode, in the order they were shown.
    std::vector<std::string> ShownPanelNames() const;
    /// The stack of ReverseChange panels, bottom first.
    std::vector<UIPanel*> StackedPanels() const;
    /// The menu music node; null before the first open (or when its template is missing).
    Node* MenuMusic() const { return BGMNormal.Get(); }
    Node* LayerNode(UIFormType layer) const;

    /// Forgets the hooks and the Init subscribers. Tests only.
    static void ResetForTests();

protected:
    void EnterNormal(const std::string& name, UIPanel* panel);
    void ExitNormal(const std::string& name);
    void PushReverseChange(const std::string& name, UIPanel* panel);
    void PopReverseChange();
    void HideOther(const std::string& name, UIPanel* panel);
    void ShowOther(const std::string& name);

private:
    using PanelList = std::vector<std::pair<std::string, Ref<UIPanel>>>;

    /// The live panel under `name`; an entry whose panel is gone counts as absent.
    static UIPanel* Lookup(const PanelList& list, const std::string& name);
    static void Erase(PanelList& list, const std::string& name);

    void FindCanvas();
    void ApplyScreenMatch();
    void UpdateMenuMusic();
    /// The "{0}" of the log texts: this manager's type name.
    std::string Who() const;

    Ref<Node> canvas, canvasNormal, canvasFixed, canvasPopup;
    Ref<CanvasScaler> m_Canvas;
    PanelList cachePanel;
    std::vector<Ref<UIPanel>> stackPanel;
    PanelList showPanel;
    Ref<Node> BGMNormal;
    bool m_menuMusicTried = false;
};

}  // namespace qv
