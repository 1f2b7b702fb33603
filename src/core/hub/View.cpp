/*
 * Forwards registrations and removals to the process-wide Controller, giving it the view passed in
 * rather than this object. A single name travels as a one-element list, so both overloads reach
 * the same Controller call; empty input returns before the Controller is touched.
 */
#include "core/hub/View.h"

#include "core/hub/Controller.h"

namespace qv {

void View::RegisterMessage(IView* view, const std::string& message) {
    if (message.empty()) return;
    Singleton<Controller>::Current().RegisterViewCommand(view, {message});
}

void View::RegisterMessage(IView* view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Singleton<Controller>::Current().RegisterViewCommand(view, messages);
}

void View::RemoveMessage(IView* view, const std::string& message) {
    if (message.empty()) return;
    Singleton<Controller>::Current().RemoveViewCommand(view, {message});
}

void View::RemoveMessage(IView* view, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Singleton<Controller>::Current().RemoveViewCommand(view, messages);
}

}  // namespace qv
