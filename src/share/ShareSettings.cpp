/*
 * Gives the text of each language's QR code from built-in defaults overlaid with a JSON file.
 * Current loads the file again at every call, so an edit takes effect at the next one.
 */
#include "share/ShareSettings.h"

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"

namespace qv {

const std::string& ShareSettings::QrTextFor(const std::string& language) const {
    const auto found = qrText.find(language);
    if (found != qrText.end()) return found->second;
    // Static because the function returns a reference.
    static const std::string none;
    const auto english = qrText.find("English");
    return english != qrText.end() ? english->second : none;
}

ShareSettings ShareSettings::Load(const std::filesystem::path& persistentFolder) {
    ShareSettings settings;
    const auto file = persistentFolder / kFile;
    const auto text = ReadWholeFile(file);
    if (!text) return settings;
    try {
        const auto json = nlohmann::json::parse(*text);
        // Entries are merged over the defaults one by one; a value that is empty or not a string
        // is passed over and the earlier text stays.
        if (const auto codes = json.find("qrText"); codes != json.end() && codes->is_object())
            for (const auto& [language, value] : codes->items())
                if (value.is_string() && !value.get<std::string>().empty())
                    settings.qrText[language] = value.get<std::string>();
    } catch (const std::exception& e) {
        Log::Warning("ShareSettings.Load: " + file.string() + " is not valid JSON; the built-in QR texts stay (" +
                     e.what() + ")");
    }
    return settings;
}

ShareSettings ShareSettings::Current() {
    const Application* app = Application::Current();
    return app ? Load(app->PersistentDataPath()) : ShareSettings{};
}

}  // namespace qv
