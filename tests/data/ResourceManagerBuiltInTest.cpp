// The resource loader's built-in way: single, folder and named look-ups answered before the
// call returns, missing assets giving nothing, refused paths, the sprite look-up by name, fonts
// pointing the font library at their file, and the loader's registration.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace qv::test {
namespace {

// Checks that the loader answers built-in requests from plain files in a temporary Resources
// folder, within the call itself. SetUp lays out a small set of texts, sprites and templates once
// the base fixture has made the loader, and the tests look them up through LoadSync, LoadAsync or
// SpriteLibrary. The answer to a missing asset depends on the form: a single look-up gives null, a
// folder look-up an empty list, and a named look-up a null entry. Names turns a sprite list into
// strings, so that order and gaps can be compared in one step.
class ResourceBuiltInTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // Config holds exactly two texts of different file types, which is where the count of 2 in
        // OnlyTheBuiltInWayIsServedAtOnce comes from.
        WriteResource("Config/Language.csv", "key,Chinese,English\nA,a,a\nB,b,b\n");
        WriteResource("Config/Notes.txt", "notes");
        WriteResource("Top.txt", "at the top");
        CopyFile(kPackageSources / "panel/Icon.png", ResourcesDir() / "Sprite/a.png");
        // The same picture as a.png: with a settings file beside b alone, a difference between the
        // two sprites must come from that file.
        CopyFile(kPackageSources / "panel/Icon.png", ResourcesDir() / "Sprite/b.png");
        WriteResource("Sprite/b.sprite.json", R"({"pivot": [0, 0], "pixelsPerUnit": 8})");
        // A template among the sprites, so that a folder look-up has to choose by the type asked
        // for.
        WriteResource("Sprite/c.json", R"({"name": "c"})");
        WriteResource("scene/FreePortraitGame.json", R"({"name": "FreePortraitGame"})");
    }

    static std::vector<std::string> Names(const AssetList<Sprite>& list) {
        std::vector<std::string> names;
        // A null entry keeps its place as "<null>", so a missing sprite shows up in the comparison
        // instead of crashing it.
        for (const auto& s : list) names.push_back(s ? s->Name() : "<null>");
        return names;
    }
};

TEST_F(ResourceBuiltInTest, SingleLookUpsJoinFolderAndName) {
    struct Case {
        const char* path;
        const char* asset;
        const char* text;  ///< null: nothing expected
    } const cases[] = {
        {"Config", "Language", "key,Chinese,English\nA,a,a\nB,b,b\n"},
        {"Config", "Notes", "notes"},
        {"", "Top", "at the top"},          // an empty folder looks the bare name up
        {"", "Config/Notes", "notes"},
        {"Config", "Missing", nullptr},
        {"Config", "", nullptr},
        {"Missing", "Language", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " / " + c.asset);
        LogCapture log;
        const auto text = resources->LoadSync<TextAsset>(c.path, c.asset);
        // Presence must match in both directions; the text is then compared only where one was
        // expected.
        ASSERT_EQ(text != nullptr, c.text != nullptr);
        if (text) {
            EXPECT_EQ(text->text, c.text);
            // The name drops the folder even when the folder came in through the asset:
            // "Config/Notes" gives "Notes".
            EXPECT_EQ(text->name, std::filesystem::path(c.asset).filename().string());
        }
        EXPECT_EQ(log.Lines().size(), 0u) << "missing built-in assets are not logged";
    }
}

TEST_F(ResourceBuiltInTest, PathsLeavingTheResourcesAreRefusedAndLogged) {
    // This file really exists one level above Resources, so an empty answer for it cannot be put
    // down to a missing file.
    WriteFile(ResourcesDir().parent_path() / "Secret.txt", "secret");
    for (const auto& [path, asset] : std::vector<std::pair<std::string, std::string>>{
             {"..", "Secret"}, {"Config", "../../Secret"}, {"/etc", "passwd"}, {"Config\\..", "Secret"}}) {
        SCOPED_TRACE(path + " / " + asset);
        LogCapture log;
        EXPECT_FALSE(resources->LoadSync<TextAsset>(path, asset));
        // A missing asset is silent, as SingleLookUpsJoinFolderAndName shows, so this line in the
        // log is what tells a refusal from a plain miss.
        EXPECT_EQ(log.Count("refused the path"), 1);
    }
}

TEST_F(ResourceBuiltInTest, FolderFormsListOneTypeInFileNameOrder) {
    const auto sprites = resources->LoadSync<Sprite>("Sprite");
    EXPECT_EQ(Names(sprites), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_FLOAT_EQ(sprites[1]->PixelsPerUnit(), 8.0f) << "b.sprite.json gives b its settings";
    // a.png has no settings file and gets the centred pivot, while b's file asks for 0.
    EXPECT_FLOAT_EQ(sprites[0]->Pivot().x, 0.5f);

    // The same folder asked for another type: c.json counts, b.sprite.json does not.
    const auto templates = resources->LoadSync<Node>("Sprite");
    ASSERT_EQ(templates.size(), 1u) << "a sprite's settings file is not a template";
    EXPECT_EQ(templates[0]->Name(), "c");
    EXPECT_EQ(templates[0]->GetScene(), nullptr) << "templates stay detached";

    // Unlike the single form, where an empty folder still looks the bare name up.
    EXPECT_TRUE(resources->LoadSync<Sprite>("").empty()) << "an empty folder gives nothing";
    EXPECT_TRUE(resources->LoadSync<Sprite>("Missing").empty());
    // Compares pointers: the single form must hand out the very object the folder form made.
    EXPECT_EQ(resources->LoadSync<Sprite>("Sprite", "a"), sprites[0]) << "a sprite is read once and kept";
}

TEST_F(ResourceBuiltInTest, NamedFormKeepsOneEntryPerNameInOrder) {
    // The list follows the request, b before a, and not the file names; the unknown name leaves a
    // null in the middle.
    EXPECT_EQ(Names(resources->LoadSync<Sprite>("Sprite", std::vector<std::string>{"b", "missing", "a"})),
              (std::vector<std::string>{"b", "<null>", "a"}));
}

TEST_F(ResourceBuiltInTest, AsyncFormsAnswerBeforeReturning) {
    std::vector<std::string> calls;
    // No frame is stepped in this test, so a callback that waited for a later frame would be
    // absent from `calls`.
    resources->LoadAsync<TextAsset>("Config", "Language", [&](AssetPtr<TextAsset> t) {
        calls.push_back(t ? t->name : "<null>");
    });
    resources->LoadAsync<TextAsset>("Config", "Missing", [&](AssetPtr<TextAsset> t) {
        calls.push_back(t ? t->name : "<null>");
    });
    resources->LoadAsync<Node>("scene", [&](AssetList<Node> l) { calls.push_back("scene:" + std::to_string(l.size())); });
    resources->LoadAsync<Node>("", [&](AssetList<Node> l) { calls.push_back("empty:" + std::to_string(l.size())); });
    resources->LoadAsync<Sprite>("Sprite", std::vector<std::string>{"a", "x"},
                                 [&](AssetList<Sprite> l) { calls.push_back("named:" + std::to_string(l.size())); });
    // The order of the calls is checked too. "named:2" counts the missing "x", which holds a null
    // entry, and "empty:0" shows that the callback runs even when there is nothing to give.
    EXPECT_EQ(calls, (std::vector<std::string>{"Language", "<null>", "scene:1", "empty:0", "named:2"}));
    // A missing callback is simply not called.
    resources->LoadAsync<TextAsset>("Config", "Language", nullptr);
    // The folder form needs its own check for an empty std::function, since calling one throws.
    resources->LoadAsync<Node>("scene", nullptr);
}

TEST_F(ResourceBuiltInTest, OnlyTheBuiltInWayIsServedAtOnce) {
    struct Case {
        ResourcePath way;
        ResourcePath loaderDefault;
        bool served;
    } const cases[] = {
        {ResourcePath::Default, ResourcePath::BuiltIn, true},
        {ResourcePath::BuiltIn, ResourcePath::PersistentData, true},
        {ResourcePath::Default, ResourcePath::Default, true},  // the loader's own way is BuiltIn
        {ResourcePath::ShippedPackage, ResourcePath::BuiltIn, false},
        {ResourcePath::PersistentData, ResourcePath::BuiltIn, false},
        {ResourcePath::Default, ResourcePath::PersistentData, false},
    };
    for (const auto& c : cases) {
        // Puts both enum values into one number for the failure message: the way times ten plus
        // the loader's default.
        SCOPED_TRACE(static_cast<int>(c.way) * 10 + static_cast<int>(c.loaderDefault));
        LogCapture log;
        // Default in a request defers to this member; a way named in the request wins over it, as
        // the second case shows.
        resources->loadType = c.loaderDefault;
        EXPECT_EQ(resources->LoadSync<TextAsset>("Config", "Language", c.way) != nullptr, c.served);
        // A way that is not served gives an empty list here, and the same holds for the named form
        // below, which gives no null entries either.
        EXPECT_EQ(resources->LoadSync<TextAsset>("Config", c.way).size(), c.served ? 2u : 0u);
        EXPECT_EQ(resources->LoadSync<TextAsset>("Config", std::vector<std::string>{"Notes"}, c.way).size(),
                  c.served ? 1u : 0u);
    }
}

TEST_F(ResourceBuiltInTest, TheSpriteLibraryFindsBuiltInSpritesByName) {
    // No folder is given: the library has to find the file under Sprite/ by itself.
    const auto b = SpriteLibrary::Resolve("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), "b");
    EXPECT_FLOAT_EQ(b->PixelsPerUnit(), 8.0f);
    EXPECT_EQ(SpriteLibrary::Resolve("b"), b) << "kept after the first look-up";
    LogCapture log;
    // Resolve stands in a placeholder for an unknown name, where LoadSync would give null.
    EXPECT_EQ(SpriteLibrary::Resolve("nope"), Sprite::Placeholder());
    // Seen from Sprite/ this path leads to a.png, which exists, so the placeholder comes from the
    // form of the name.
    EXPECT_EQ(SpriteLibrary::Resolve("../Sprite/a"), Sprite::Placeholder()) << "only plain names";
}

TEST_F(ResourceBuiltInTest, FontsAreFilesNamedAfterTheirLanguage) {
    // The content is no valid font, so the look-up can succeed only if it does not depend on
    // reading the font data.
    WriteResource("Font/English.ttf", "not really a font");
    const auto font = resources->LoadSync<FontAsset>("Font", "English");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "English");
    // The asset carries the path of the file. Loading it also changes the shared FontLibrary,
    // which the base TearDown puts back.
    EXPECT_EQ(font->file, ResourcesDir() / "Font/English.ttf");
    EXPECT_FALSE(resources->LoadSync<FontAsset>("Font", "Chinese"));
}

TEST_F(ResourceBuiltInTest, TheLoaderIsARegisteredManager) {
    const ComponentType* type = ComponentRegistry::Instance().Find("ResourceManager");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->baseName, "Manager");
    // Drops the hub that SetUp filled, so the manager below is made anew from its registered name.
    // `resources` came from the old hub and is not used after this.
    Facade::ResetForTests();
    auto* byName = Singleton<Facade>::Current().AddManager("ResourceManager");
    // AddManager by name returns a general type, so the cast is what proves that the right class
    // was made.
    EXPECT_TRUE(dynamic_cast<ResourceManager*>(byName));
}

}  // namespace
}  // namespace qv::test
