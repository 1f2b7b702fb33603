#pragma once
// View: a component that receives hub messages in OnMessage. Views register the names they
// want, usually when created or enabled, and remove the same names when disabled or destroyed:
//
//   void OnEnable() override { RegisterMessage(this, {Global::Language_Switch}); }
//   void OnDisable() override { RemoveMessage(this, {Global::Language_Switch}); }
//
// Empty names and empty lists are ignored.

#include <string>
#include <vector>

#include "core/hub/Base.h"
#include "core/hub/IView.h"

namespace qv {

class View : public Base, public IView {
public:
    void OnMessage(IMessage& message) override = 0;

    void RegisterMessage(IView* view, const std::string& message);
    void RegisterMessage(IView* view, const std::vector<std::string>& messages);
    void RemoveMessage(IView* view, const std::string& message);
    void RemoveMessage(IView* view, const std::vector<std::string>& messages);
};

}  // namespace qv
