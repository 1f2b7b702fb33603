/*
 * Records hub messages for later lookup and, on request, writes one drawn frame to a file. A log
 * listens from construction to destruction, and its entries keep arrival order, so their indexes
 * can be compared to check which message came first.
 */
#include "flows/FlowSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/hub/IMessage.h"
#include "harness/GameHarness.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"
#include "ui/PanelMsg.h"

namespace qv::test {

MessageLog::MessageLog(std::vector<std::string> names, std::function<std::string()> note)
    : m_names(std::move(names)), m_note(std::move(note)) {
    for (const auto& name : m_names) Singleton<Facade>::Current().RegisterListener(name, Delivery());
}

MessageLog::~MessageLog() {
    for (const auto& name : m_names) Singleton<Facade>::Current().RemoveListener(name, Delivery());
}

// An empty body matches any entry of that name: with entries (A, x) and (A, y), asking for A gives
// 0 and for A with y gives 1.
int MessageLog::IndexOf(const std::string& name, const std::string& body) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name && (body.empty() || m_entries[i].body == body)) return static_cast<int>(i);
    return -1;
}

// Each call builds a new delivery with the same owner and "record" key; its callback holds this,
// so the log must stay at one address while registered.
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

void WriteScreenIfAsked(GameHarness& game, const char* variable) {
    const char* file = std::getenv(variable);
    if (!file) return;
    RenderService* render = game.Frames().EnableRendering();
    ASSERT_TRUE(render);
    game.Frames().StepFrames(1);
    std::shared_ptr<Texture> picture;
    // The callback fills a local by reference, so the frame stepped next must deliver the picture
    // before this function returns.
    render->CaptureAtEndOfFrame({0, 0, 540, 960}, [&](std::shared_ptr<Texture> t) { picture = std::move(t); });
    game.Frames().StepFrames(1);
    ASSERT_TRUE(picture);
    std::ofstream(file, std::ios::binary) << picture->EncodeToPNG();
}

}  // namespace qv::test
