#pragma once
// UIPanel: the base of every screen. A screen is a node template made into an instance once by
// the PanelManager, which attaches the screen's UIPanel subclass; the subclass sets its UIType
// in its creation step (Awake). The panel's name is its node's name (the template's name).
//
// Screens move to the next screen with OpenPanel ("UIHome" opens the home screen and, by
// default, closes this one). Register subclasses with the component registry under their class
// name with base "UIPanel", so a PanelMsg can name them.

#include <string>

#include "core/hub/View.h"
#include "ui/UIType.h"

namespace qv {

class UIPanel : public View {
public:
    UIType _CurrentUIType;
    UIType& CurrentUIType() { return _CurrentUIType; }
    const UIType& CurrentUIType() const { return _CurrentUIType; }

    /// Screens override it to receive the messages they registered for.
    void OnMessage(IMessage&) override {}
    /// Activates the node; a pop-up also raises the mask behind it.
    virtual void Display();
    /// Deactivates the node; a pop-up also lowers the mask.
    virtual void Hiding();
    /// Does what Display does (without calling an override of Display).
    virtual void Redisplay();
    /// Keeps the node visible under a panel pushed over it.
    virtual void Freeze();

    void ScreenAdapt() {}
    /// Sends Open_UIPanel for `panel` with class `type` (a registered UIPanel subclass name;
    /// nothing happens for exactly "UIPanel" or ""), then, when `close`, Colse_UIPanel with this
    /// panel's name.
    void OpenPanel(const std::string& panel, const std::string& type, bool close = true,
                   const std::string& path = "Panel");

    /// This panel's name: its node's name.
    std::string PanelName() const;

private:
    void ActivateWithMask();
};

}  // namespace qv
