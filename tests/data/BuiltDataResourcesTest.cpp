// The loader on the real built data folder: the merged Language table reads into the
// localisation tables, and the two built-in fonts load under their language names and become
// the fonts the text widgets draw with.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "data/LocalizationManager.h"
#include "platform/uirender/FontLibrary.h"

namespace qv::test {
namespace {

// Points the assets folder at the built data, then starts a harness and a ResourceManager and
// loads through them. Loading a font does more than return an asset: the font library can then
// serve faces under that language name. Facade and FontLibrary are shared by the whole process, so
// TearDown resets both for the tests that follow.
class BuiltDataResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In place before the harness and the loader are made, and taken away last in TearDown.
        m_override = std::make_unique<AssetsDirOverride>(QUORVEL_BUILT_DATA_DIR);
        m_harness = std::make_unique<TestHarness>();
        RegisterDataComponents();
        Facade::ResetForTests();
        resources = Singleton<Facade>::Current().AddManager<ResourceManager>();
    }
    void TearDown() override {
        Facade::ResetForTests();
        // An empty path undoes what loading the font has set.
        FontLibrary::Instance().SetBuiltInFile(FontLibrary::kChinese, {});
        FontLibrary::Instance().SetBuiltInFile(FontLibrary::kEnglish, {});
        m_harness.reset();
        m_override.reset();
    }

    ResourceManager* resources = nullptr;

private:
    // Held by pointer so that SetUp and TearDown decide the order in which they start and end.
    std::unique_ptr<AssetsDirOverride> m_override;
    std::unique_ptr<TestHarness> m_harness;
};

TEST_F(BuiltDataResourcesTest, TheLanguageTableNamesBothLanguages) {
    const auto table = resources->LoadSync<TextAsset>("Config", "Language");
    ASSERT_TRUE(table);
    // rfind from position 0 can match nowhere but at the start, so this is a prefix test.
    EXPECT_EQ(table->text.rfind("key,Chinese,English\n", 0), 0u);
    // Starts at 1 to step over the header itself; a table merged with its header repeated would be
    // found here.
    EXPECT_EQ(table->text.find("key,", 1), std::string::npos) << "the header appears once";
    LocalizationManager texts{SystemLanguage::English};
    texts.AddCSVConfig(table->text);
    EXPECT_EQ(texts.GetAllLanguage(), (std::vector<std::string>{"Chinese", "English"}));
    EXPECT_EQ(texts.Get("Chinese", "Chinese"), "中文");
    EXPECT_EQ(texts.Get("English", "English"), "English");
}

TEST_F(BuiltDataResourcesTest, BothFontsLoadAndDrawTheirScripts) {
    for (const char* language : {FontLibrary::kChinese, FontLibrary::kEnglish}) {
        SCOPED_TRACE(language);
        const auto font = resources->LoadSync<FontAsset>("Font", language);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, language);
        EXPECT_TRUE(std::filesystem::is_regular_file(font->file));
    }
    // Depends on the loads above, and uses the same names.
    FontFace* chinese = FontLibrary::Instance().Get(FontLibrary::kChinese, 24);
    FontFace* english = FontLibrary::Instance().Get(FontLibrary::kEnglish, 24);
    ASSERT_TRUE(chinese && english);
    EXPECT_TRUE(chinese->HasGlyph(U'中'));
    EXPECT_TRUE(english->HasGlyph(U'Q'));
}

}  // namespace
}  // namespace qv::test
