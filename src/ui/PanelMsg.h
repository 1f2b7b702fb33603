#pragma once
// PanelMsg: the body of Global::Open_UIPanel. The panel class is named by its registered
// component type name ("UIHome"); empty means the plain UIPanel.
//
//   Facade::Current().SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIStartPortrait", "UIStart"));
//
// The body travels by value (std::any holding a PanelMsg).

#include <string>

#include "data/ResourcePath.h"

namespace qv {

struct PanelMsg {
    std::string Path = "Panel";
    std::string Asset;
    std::string Type;  ///< registered name of a UIPanel subclass; "" = UIPanel
    ResourcePath Load = ResourcePath::Default;

    PanelMsg() = default;
    explicit PanelMsg(std::string asset, std::string type = {}, ResourcePath load = ResourcePath::Default)
        : Asset(std::move(asset)), Type(std::move(type)), Load(load) {}
    PanelMsg(std::string path, std::string asset, std::string type, ResourcePath load = ResourcePath::Default)
        : Path(std::move(path)), Asset(std::move(asset)), Type(std::move(type)), Load(load) {}
};

}  // namespace qv
