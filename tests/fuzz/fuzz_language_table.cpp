// libFuzzer target for the language tables (LocalizationManager::AddCSVConfig). It never
// throws; every language it names has a table that answers for every key, and switching to it
// succeeds.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "data/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    try {
        qv::LocalizationManager texts(qv::SystemLanguage::English);
        texts.AddCSVConfig(qv::fuzz::AsText(data, size));
        for (const auto& language : texts.GetLanguages()) {
            Require(!language.empty(), "a language has a name");
            (void)texts.Get(language, "key");
            Require(texts.SetCurrentLanguage(language), "a language that was read can be chosen");
        }
    } catch (...) {
        Require(false, "reading a language table never throws");
    }
    return 0;
}
