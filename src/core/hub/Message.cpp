/*
 * Builds a message's text through the virtual accessors, so values computed by a derived message
 * appear in it.
 */
#include "core/hub/Message.h"

#include "core/hub/MessageBodyText.h"

namespace qv {

std::string Message::ToString() const {
    const std::optional<std::string>& type = Type();
    return "Notification Name: " + Name() + "\nBody:" + MessageBodyText::Of(Body()) +
           "\nType:" + (type ? *type : std::string("null"));
}

}  // namespace qv
