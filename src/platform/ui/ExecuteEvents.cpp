/*
 * Logs an exception thrown by an event handler, with the component's type and node path, or "?"
 * without a node.
 */
#include "platform/ui/ExecuteEvents.h"

#include <string>

#include "platform/app/Log.h"

namespace qv::detail {

void LogHandlerException(const Component& c, const char* what) {
    const std::string where = c.GetNode() ? c.GetNode()->Path() : std::string("?");
    Log::Exception(c.TypeName() + " on '" + where + "': event handler threw: " + what);
}

}  // namespace qv::detail
