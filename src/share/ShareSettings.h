#pragma once
// ShareSettings: what the share card's QR codes say, one text per language (a link to the
// game's page). Read from "share.json" in the persistent folder; a language missing there, or
// a file that cannot be read, keeps the built-in text.
//
//   { "qrText": { "Chinese": "https://...", "English": "https://..." } }

#include <filesystem>
#include <map>
#include <string>

namespace qv {

struct ShareSettings {
    static constexpr const char* kFile = "share.json";

    /// Language name ("Chinese", "English") to the text of its code.
    std::map<std::string, std::string> qrText{{"Chinese", "https://quorvel.example.org/zh-cn/"},
                                              {"English", "https://quorvel.example.org/en-us/"}};

    /// The text of `language`'s code; the English one for any other language.
    const std::string& QrTextFor(const std::string& language) const;

    static ShareSettings Load(const std::filesystem::path& persistentFolder);
    /// The running application's settings (defaults without one).
    static ShareSettings Current();
};

}  // namespace qv
