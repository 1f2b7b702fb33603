// PanelManager: showing and hiding panels by their show mode.
#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/PanelManager.h"
#include "ui/UIPanel.h"

namespace qv {

namespace {

// Serves both as the class used when no type is given and as the base that Show checks a requested
// class against.
constexpr const char* kPanelType = "UIPanel";

}  // namespace

// Null means either that no entry has this name or that the entry's Ref no longer yields a panel.
// Callers treat both as not shown.
UIPanel* PanelManager::Lookup(const PanelList& list, const std::string& name) {
    for (const auto& [key, panel] : list)
        if (key == name) return panel.Get();
    return nullptr;
}

void PanelManager::Erase(PanelList& list, const std::string& name) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == name; }),
               list.end());
}

// Checks the request, then shows the cached panel or starts acquiring one. Each failed check logs
// and returns before anything is changed.
void PanelManager::Show(const std::string& type, const std::string& path, const std::string& name,
                        ResourcePath resources) {
    if (path.empty()) {
        Log::Error(Who() + ".Show: path is null.");
        return;
    }
    if (name.empty()) {
        Log::Error(Who() + ".Show: panel is null.");
        return;
    }
    const std::string panelType = type.empty() ? kPanelType : type;
    if (!ComponentRegistry::Instance().IsSubclassOf(panelType, kPanelType)) {
        Log::Error(Who() + ".Show: Type " + panelType + " is't a subclass of " + kPanelType + ".");
        return;
    }
    // A panel already cached under this name is shown as it is: the type, path and resources of
    // this call are not used to rebuild it.
    if (UIPanel* cached = CachedPanel(name)) {
        Show(name, cached);
        return;
    }
    if (way == CallWay::Async)
        AsyncAcquirePanel(panelType, path, name, resources);
    else
        SyncAcquirePanel(panelType, path, name, ResourcePath::BuiltIn);  // sync loads are built-in only
}

void PanelManager::Show(const std::string& name, UIPanel* panel) {
    if (!panel) return;
    // The stack is cleared before the switch, so a ReverseChange panel with this flag is pushed
    // onto an empty stack and freezes nothing. Clearing drops the entries without calling the
    // panels.
    if (panel->CurrentUIType().IsClearReverseChange) ClearStack();
    switch (panel->CurrentUIType().UIForm_Show) {
        case UIShowMode::Normal: EnterNormal(name, panel); break;
        case UIShowMode::ReverseChange: PushReverseChange(name, panel); break;
        case UIShowMode::HideOther: HideOther(name, panel); break;
    }
}

void PanelManager::Hide(const std::string& name) {
    if (name.empty()) {
        Log::Error(Who() + ".Hide: panel is null.");
        return;
    }
    UIPanel* panel = CachedPanel(name);
    if (!panel) return;  // never opened: nothing to close
    // The mode is read again at hiding time, so it must still be the one the panel was shown with;
    // otherwise the wrong list is searched.
    switch (panel->CurrentUIType().UIForm_Show) {
        case UIShowMode::Normal: ExitNormal(name); break;
        case UIShowMode::ReverseChange: PopReverseChange(); break;
        case UIShowMode::HideOther: ShowOther(name); break;
    }
}

void PanelManager::ClearStack() { stackPanel.clear(); }

// ---- Normal ----------------------------------------------------------------------------------

void PanelManager::EnterNormal(const std::string& name, UIPanel* panel) {
    // A live panel already in the list gets no second Display, which for a pop-up would raise the
    // camera depth once more.
    if (Lookup(showPanel, name)) return;
    Erase(showPanel, name);  // an entry whose panel is gone
    panel->Display();
    showPanel.emplace_back(name, panel);
}

void PanelManager::ExitNormal(const std::string& name) {
    UIPanel* panel = Lookup(showPanel, name);
    if (!panel) return;
    panel->Hiding();
    Erase(showPanel, name);
}

// ---- ReverseChange ---------------------------------------------------------------------------

void PanelManager::PushReverseChange(const std::string& /*name*/, UIPanel* panel) {
    // With A on the stack, pushing B calls A.Freeze and then B.Display; popping calls B.Hiding and
    // then A.Redisplay.
    if (!stackPanel.empty())
        if (UIPanel* top = stackPanel.back().Get()) top->Freeze();
    panel->Display();
    stackPanel.emplace_back(panel);
}

void PanelManager::PopReverseChange() {
    if (stackPanel.empty()) return;
    // The entry is copied and popped before Hiding runs, so a Hiding that opens or closes panels
    // works on a stack without the closing one. The next top is read only afterwards.
    Ref<UIPanel> top = stackPanel.back();
    stackPanel.pop_back();
    if (UIPanel* closing = top.Get()) closing->Hiding();
    if (!stackPanel.empty())
        if (UIPanel* next = stackPanel.back().Get()) next->Redisplay();
}

// ---- HideOther -------------------------------------------------------------------------------

void PanelManager::HideOther(const std::string& name, UIPanel* panel) {
    if (Lookup(showPanel, name)) return;
    Erase(showPanel, name);
    // Copies: a screen's Hiding may open or close others.
    const PanelList shown = showPanel;
    for (const auto& [key, other] : shown)
        if (UIPanel* live = other.Get()) live->Hiding();
    const std::vector<Ref<UIPanel>> stacked = stackPanel;
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (UIPanel* live = it->Get()) live->Hiding();
    // Displayed after the others are hidden, because hiding a pop-up cancels the shared mask and
    // would take this panel's mask away too.
    panel->Display();
    // The hidden panels keep their entries in both lists; ShowOther relies on that to bring them
    // back.
    showPanel.emplace_back(name, panel);
}

void PanelManager::ShowOther(const std::string& name) {
    UIPanel* panel = Lookup(showPanel, name);
    if (!panel) return;
    panel->Hiding();
    // Erased before the copy below is taken, so the panel just closed is not redisplayed with the
    // rest.
    Erase(showPanel, name);
    const PanelList shown = showPanel;
    for (const auto& [key, other] : shown)
        if (UIPanel* live = other.Get()) live->Redisplay();
    const std::vector<Ref<UIPanel>> stacked = stackPanel;
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (UIPanel* live = it->Get()) live->Redisplay();
}

}  // namespace qv
