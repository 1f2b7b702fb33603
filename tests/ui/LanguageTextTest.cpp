// LanguageText: a key shown in the current language, refreshed by language switches, with the
// language's font when asked; made from a template like the screens' labels.
#include <gtest/gtest.h>

#include <memory>

#include "PanelTestSupport.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "platform/scene/TemplateJson.h"
#include "ui/LanguageText.h"

namespace qv::test {
namespace {

// Runs labels against the shared LocalizationManager: SetUp adds two keys and selects English, a
// label looks its key up there, and each later language switch refreshes the labels that still
// exist. Since the manager is reached through Current() and not owned by the fixture, TearDown
// puts the language back to English. That switch still reaches the labels of the test, because the
// harness holding their scene is a member and is destroyed after TearDown. Listeners that capture
// a test's locals must therefore be removed before the test ends.
class LanguageTextTest : public PanelTestBase {
protected:
    void SetUp() override {
        PanelTestBase::SetUp();
        auto& texts = LocalizationManager::Current();
        // The header row names the languages. A comma separates cells, so a comma inside a text is
        // written as '@': "Bye@ friend" is shown as "Bye, friend".
        texts.AddCSVConfig("key,Chinese,English\nlt_hello,你好,Hello\nlt_bye,再见,Bye@ friend\n");
        texts.SetCurrentLanguage("English");
    }
    void TearDown() override {
        LocalizationManager::Current().SetCurrentLanguage("English");
        PanelTestBase::TearDown();
    }
    // Without a key the label is returned unset, which lets a test change its options before the
    // first SetKey.
    LanguageText* MakeLabel(const std::string& key = {}) {
        Node* node = h.GetScene().CreateNode("Label");
        node->AddComponent<RectTransform>();
        auto* label = node->AddComponent<LanguageText>();
        if (!key.empty()) label->SetKey(key);
        return label;
    }
    static void SwitchTo(const std::string& language) { LocalizationManager::Current().SetCurrentLanguage(language); }

    TestHarness h;
};

TEST_F(LanguageTextTest, ShowsTheKeyInTheCurrentLanguageAndFollowsSwitches) {
    LanguageText* label = MakeLabel("lt_hello");
    std::vector<std::string> switched;
    label->Switch.AddListener([&](const std::string& language) { switched.push_back(language); });
    EXPECT_EQ(label->m_Text, "Hello");
    SwitchTo("Chinese");
    EXPECT_EQ(label->m_Text, "你好");
    EXPECT_EQ(label->GetText(), "你好");
    SwitchTo("English");
    EXPECT_EQ(label->m_Text, "Hello");
    // The listener was added after SetUp chose English, so just the two switches of this test are
    // recorded, in order.
    EXPECT_EQ(switched, (std::vector<std::string>{"Chinese", "English"}));
    label->Switch.RemoveAllListeners();  // the fixture's tear-down switches again, after `switched` is gone
}

// SetText takes its argument as a key, not as text to show. An empty string clears the shown text
// but leaves the old key, while an unknown key replaces the old one and shows nothing rather than
// the key's name.
TEST_F(LanguageTextTest, WritingTheTextTakesAKey) {
    const struct {
        const char* name;
        const char* written;
        const char* shown;
        const char* key;
    } cases[] = {
        {"KnownKey", "lt_bye", "Bye, friend", "lt_bye"},
        {"EmptyClearsAndKeepsTheKey", "", "", "lt_hello"},
        {"MissingKeyShowsNothing", "lt_missing", "", "lt_missing"},
    };
    for (const auto& c : cases) {
        // A new label for each case, so that "lt_hello" is the key in place before the write.
        LanguageText* label = MakeLabel("lt_hello");
        label->SetText(c.written);
        EXPECT_EQ(label->m_Text, c.shown) << c.name;
        EXPECT_EQ(label->Key(), c.key) << c.name;
    }
}

TEST_F(LanguageTextTest, TakesTheLanguageFontOnlyWhenAsked) {
    auto& texts = LocalizationManager::Current();
    texts.AddFont("English", std::make_shared<FontAsset>(FontAsset{"English", {}}));
    texts.AddFont("Chinese", std::make_shared<FontAsset>(FontAsset{"Chinese", {}}));
    LanguageText* changing = MakeLabel();
    // Set before the key, because no language switch happens before the first font check: the
    // refresh made by SetKey has to see the flag already.
    changing->m_ChangeFont = true;
    changing->SetKey("lt_hello");
    LanguageText* keeping = MakeLabel("lt_hello");
    keeping->SetFont("Rounded");

    EXPECT_EQ(changing->Font(), "English");
    SwitchTo("Chinese");
    EXPECT_EQ(changing->Font(), "Chinese");
    // The label with its own font keeps it through the switch, while its text still follows the
    // language.
    EXPECT_EQ(keeping->Font(), "Rounded");
    EXPECT_EQ(keeping->m_Text, "你好");
}

TEST_F(LanguageTextTest, ALabelFromATemplateShowsItsKeyAndStopsListeningWhenDestroyed) {
    // Switching before the label is made shows that it looks up the current language on creation
    // and does not wait for the next switch. The template's "placeholder" must give way to the
    // key's text.
    SwitchTo("Chinese");
    auto made = LoadTemplate(R"({"name": "Title", "components": [{"type": "RectTransform"},
        {"type": "LanguageText", "m_Key": "lt_bye", "m_Text": "placeholder", "m_FontSize": 60}]})",
                             "title.json");
    ASSERT_NE(made, nullptr);
    Node* node = h.GetScene().Instantiate(*made);
    auto* label = node->GetComponent<LanguageText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Key(), "lt_bye");
    EXPECT_EQ(label->m_Text, "再见");
    EXPECT_EQ(label->FontSize(), 60);

    h.GetScene().DestroyImmediate(node);
    SwitchTo("English");  // nothing left to refresh
    // A label made after the destruction shows that the language really changed and that the
    // manager still serves others.
    EXPECT_EQ(MakeLabel("lt_bye")->m_Text, "Bye, friend");
}

}  // namespace
}  // namespace qv::test
