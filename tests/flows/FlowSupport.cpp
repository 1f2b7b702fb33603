#include "flows/FlowSupport.h"

#include "core/hub/IMessage.h"
#include "ui/PanelMsg.h"

namespace qv::test {

MessageLog::MessageLog(std::vector<std::string> names, std::function<std::string()> note)
    : m_names(std::move(names)), m_note(std::move(note)) {
    for (const auto& name : m_names) Singleton<Facade>::Current().RegisterListener(name, Delivery());
}

MessageLog::~MessageLog() {
    for (const auto& name : m_names) Singleton<Facade>::Current().RemoveListener(name, Delivery());
}

int MessageLog::IndexOf(const std::string& name, const std::string& body) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name && (body.empty() || m_entries[i].body == body)) return static_cast<int>(i);
    return -1;
}

DelMessageDelivery MessageLog::Delivery() {
    return DelMessageDelivery::Make(this, "record", [this](IMessage& m) {
        std::string body;
        if (const auto* text = m.BodyAs<std::string>())
            body = *text;
        else if (const auto* panel = m.BodyAs<PanelMsg>())
            body = panel->Asset;
        m_entries.push_back({m.Name(), body, m_note ? m_note() : std::string()});
    });
}

}  // namespace qv::test
