// The resource loader's package way: packages read once and kept, answers on a later frame,
// sprites and clips made known by name, missing and damaged packages logged and answered with
// nothing, assets of the wrong type refused; PersistentData never answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "ResourceTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"

namespace qv::test {
namespace {

// Checks how the loader serves assets from package files, where the answer comes through a
// callback on a later frame. SetUp copies three zipped packages into the temporary data folder; a
// test then asks with ResourcePath::ShippedPackage, steps the harness and looks at what the
// callback left behind. Variables captured by the callbacks must therefore outlive the StepFrames
// call. LoadedPackages shows which packages were read and kept, and the log tells the kinds of
// failure apart.
class ResourcePackageTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        InstallPackage("panel", "panel");
        InstallPackage("music", "music");
        // The name holds a folder, which InstallPackage creates under android/ before it copies
        // the file.
        InstallPackage("Level/demo", "Level/demo");
    }

    /// Asks for every template of `package`; the answer (when one came) lands in `out`.
    void AskTemplates(const std::string& package, std::optional<AssetList<Node>>& out) {
        // `out` is held by reference until the answer comes. While it is empty no answer has come;
        // an empty list inside it means the loader answered with nothing.
        resources->LoadAsync<Node>(package, [&out](AssetList<Node> list) { out = std::move(list); },
                                   ResourcePath::ShippedPackage);
    }
};

TEST_F(ResourcePackageTest, FolderFormAnswersOnALaterFrame) {
    std::optional<AssetList<Node>> templates;
    AskTemplates("panel", templates);
    // Without this check an answer given inside the call would pass the rest of the test just as
    // well.
    EXPECT_FALSE(templates) << "no answer before the call returns";
    StepFrames(1);
    ASSERT_TRUE(templates);
    ASSERT_EQ(templates->size(), 1u);
    const Node& panel = *templates->front();
    EXPECT_EQ(panel.Name(), "UITest");
    EXPECT_EQ(panel.GetScene(), nullptr) << "templates are detached";
    ASSERT_EQ(panel.ChildCount(), 1u);
    // The package is recorded under the name it was asked by, without folder or extension.
    EXPECT_EQ(resources->LoadedPackages(), (std::vector<std::string>{"panel"}));
}

TEST_F(ResourcePackageTest, APackageIsReadOnceAndItsAssetsKept) {
    std::optional<AssetList<Node>> first, second;
    AskTemplates("panel", first);
    StepFrames(1);
    ASSERT_TRUE(first && first->size() == 1u);
    // Were the file read again, the second request would find nothing.
    std::filesystem::remove(PackageFile("panel"));
    LogCapture log;
    AskTemplates("panel", second);
    // Although the assets are already in memory, the timing stays the same, so callers can rely on
    // one order of events.
    EXPECT_FALSE(second) << "still answered on a later frame";
    StepFrames(1);
    ASSERT_TRUE(second && second->size() == 1u);
    // Compares pointers, not contents: a template made a second time would fail here.
    EXPECT_EQ(second->front(), first->front()) << "the same template, made once";
    EXPECT_EQ(log.CountOfType(LogType::Error), 0);
}

TEST_F(ResourcePackageTest, SpritesAndClipsBecomeKnownByName) {
    AssetPtr<Sprite> icon;
    bool answered = false;
    // `answered` separates a callback that brought null from one that did not run at all.
    resources->LoadAsync<Sprite>("panel", "Icon", [&](AssetPtr<Sprite> s) { icon = s; answered = true; },
                                 ResourcePath::ShippedPackage);
    std::optional<AssetList<AudioClip>> clips;
    resources->LoadAsync<AudioClip>("music", [&](AssetList<AudioClip> l) { clips = l; }, ResourcePath::ShippedPackage);
    // Both requests, for two different packages, are answered within this one frame.
    StepFrames(1);
    ASSERT_TRUE(answered && icon);
    EXPECT_FLOAT_EQ(icon->Pivot().y, 1.0f) << "Icon.sprite.json in the package gives the settings";
    EXPECT_FLOAT_EQ(icon->PixelsPerUnit(), 4.0f);
    // The base SetUp cleared both name libraries, so what Find returns here was put there by
    // loading the package.
    EXPECT_EQ(SpriteLibrary::Find("Icon"), icon);
    ASSERT_TRUE(clips && clips->size() == 1u);
    EXPECT_EQ(clips->front()->Name(), "Click");
    EXPECT_EQ(AudioClipLibrary::Instance().Find("Click"), clips->front());
}

TEST_F(ResourcePackageTest, PicturesAreReadFromThePackageOnlyWhenFirstUsed) {
    AssetPtr<Sprite> icon;
    resources->LoadAsync<Sprite>("panel", "Icon", [&](AssetPtr<Sprite> s) { icon = s; }, ResourcePath::ShippedPackage);
    StepFrames(1);
    ASSERT_TRUE(icon);
    const Texture& texture = *icon->GetTexture();
    // Has to come before GetPixels32, which decodes the picture; size and header can be read
    // without doing so.
    EXPECT_TRUE(texture.PixelsEncoded()) << "only the header has been read";
    // The unzipped source of the same picture, loaded directly, serves as the reference.
    const auto expected = Texture::LoadFile(kPackageSources / "panel" / "Icon.png");
    EXPECT_EQ(texture.Width(), expected->Width());
    EXPECT_EQ(texture.Height(), expected->Height());
    EXPECT_EQ(texture.GetPixels32(), expected->GetPixels32()) << "read and decoded on first use";
    // Checked after the decoding, when a failed read would have shown.
    EXPECT_FALSE(texture.IsPlaceholder());
}

TEST_F(ResourcePackageTest, PackageNamesMayHoldFolders) {
    std::optional<AssetList<Node>> outline;
    // The slash becomes part of the path: the file is android/Level/demo.pak.
    AskTemplates("Level/demo", outline);
    StepFrames(1);
    ASSERT_TRUE(outline && outline->size() == 1u);
    EXPECT_EQ(outline->front()->Name(), "Outline");
}

TEST_F(ResourcePackageTest, UnreadablePackagesAreLoggedAndAnsweredWithNothing) {
    const auto zip = kTestPackages / "panel.zip";
    // Taken once from the intact zip; the truncated case cuts its copy to half of this. A zip
    // keeps its directory at the end, so the cut removes it.
    const auto size = std::filesystem::file_size(zip);
    struct Case {
        const char* label;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } const cases[] = {
        {"missing", [](const std::filesystem::path&) {}, "no such package file"},
        {"garbage", [](const std::filesystem::path& p) { WriteFile(p, std::string(300, 'x')); }, "zip"},
        {"truncated",
         [&](const std::filesystem::path& p) {
             CopyFile(zip, p);
             std::filesystem::resize_file(p, size / 2);
         },
         "zip"},
        {"empty", [](const std::filesystem::path& p) { WriteFile(p, ""); }, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = std::string("broken_") + c.label;
        // Each case has a package name of its own, such as "broken_empty", so the failures cannot
        // affect one another.
        c.make(PackageFile(name));
        LogCapture log;
        std::optional<AssetList<Node>> all;
        bool singleAnswered = false;
        // Starts as a real node, so that the null expected below must have been written by the
        // callback.
        AssetPtr<Node> single = std::make_shared<Node>("sentinel");
        AskTemplates(name, all);
        // The first request fails completely before the second is made, so the second meets a
        // package that has already failed once.
        StepFrames(1);
        resources->LoadAsync<Node>(name, "UITest", [&](AssetPtr<Node> n) { single = n; singleAnswered = true; },
                                   ResourcePath::ShippedPackage);
        StepFrames(1);
        ASSERT_TRUE(all);
        EXPECT_TRUE(all->empty());
        EXPECT_TRUE(singleAnswered);
        EXPECT_FALSE(single);
        // Logged at error level: the location, then the marker and the reason; once per request
        // because nothing is stored.
        int matching = 0;
        for (const auto& line : log.Lines()) {
            // A line counts only if level, location and reason agree, so an unrelated error cannot
            // make up the number.
            if (line.type == LogType::Error && line.message.find("android/" + name + ".pak ERROR_____________ ") != std::string::npos &&
                line.message.find(c.reason) != std::string::npos)
                ++matching;
        }
        // One line for the folder request and one for the single request: the failure is not
        // remembered, and the file is tried again.
        EXPECT_EQ(matching, 2);
        const auto loaded = resources->LoadedPackages();
        EXPECT_EQ(std::count(loaded.begin(), loaded.end(), name), 0) << "a failed package is not stored";
    }
}

TEST_F(ResourcePackageTest, AssetsOfAnotherTypeOrMissingGiveNothing) {
    struct Case {
        const char* asset;
        const char* logged;
        LogType type;
    } const cases[] = {
        {"UITest", "is a node template, not a sprite", LogType::Error},
        {"Notes", "is a text, not a sprite", LogType::Error},
        {"Nothing", "has no sprite 'Nothing'", LogType::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset);
        LogCapture log;
        bool answered = false;
        // A non-null start value, so that a null afterwards shows the callback assigned it.
        AssetPtr<Sprite> sprite = Sprite::Placeholder();
        resources->LoadAsync<Sprite>("panel", c.asset, [&](AssetPtr<Sprite> s) { sprite = s; answered = true; },
                                     ResourcePath::ShippedPackage);
        StepFrames(1);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(sprite);
        EXPECT_EQ(log.Count(c.logged), 1);
        // The level differs by cause: an asset of the wrong type is an error, a name the package
        // lacks is a warning. Together with the line above this leaves no room for a second
        // message of that level.
        EXPECT_EQ(log.CountOfType(c.type), 1);
    }
}

TEST_F(ResourcePackageTest, WaysAndFormsThatAreNotServedNeverAnswer) {
    LogCapture log;
    int calls = 0;
    // Takes an argument of any type, so it is wrapped in std::function below to settle whether a
    // call expects one asset or a list.
    auto one = [&](auto) { ++calls; };
    for (ResourcePath way : {ResourcePath::PersistentData}) {
        resources->LoadAsync<Node>("panel", "UITest", std::function<void(AssetPtr<Node>)>(one), way);
        resources->LoadAsync<Node>("panel", std::function<void(AssetList<Node>)>(one), way);
        resources->LoadAsync<Node>("panel", std::vector<std::string>{"UITest"},
                                   std::function<void(AssetList<Node>)>(one), way);
    }
    // The named form is served built-in only.
    resources->LoadAsync<Node>("panel", std::vector<std::string>{"UITest"}, std::function<void(AssetList<Node>)>(one),
                               ResourcePath::ShippedPackage);
    // A served request is answered after one frame; five leave room for a late answer to show.
    StepFrames(5);
    EXPECT_EQ(calls, 0);
    // Covers the named request as well: it asked for ShippedPackage, yet it did not cause the
    // package to be read.
    EXPECT_TRUE(resources->LoadedPackages().empty()) << "nothing was read";
    // Nor does LoadSync read packages.
    EXPECT_FALSE(resources->LoadSync<Node>("panel", "UITest", ResourcePath::ShippedPackage));
    EXPECT_TRUE(resources->LoadSync<Node>("panel", ResourcePath::ShippedPackage).empty());
    // Asked again because the two LoadSync calls above could have read the package and still
    // returned nothing.
    EXPECT_TRUE(resources->LoadedPackages().empty());
}

TEST_F(ResourcePackageTest, AThrowingCallbackIsLoggedAndLeavesTheLoaderWorking) {
    LogCapture log;
    // The exception is thrown while the loader delivers the answer, so it arises inside StepFrames
    // and not in this call.
    resources->LoadAsync<Node>("panel", [](AssetList<Node>) { throw std::runtime_error("boom"); },
                               ResourcePath::ShippedPackage);
    StepFrames(1);
    // The loader must catch it and log its text; if it escaped, StepFrames would throw and the
    // test would fail.
    EXPECT_EQ(log.Count("---Execute---=boom"), 1);
    std::optional<AssetList<Node>> templates;
    // The same package again, to show that the exception left neither the package nor the delivery
    // of answers stuck.
    AskTemplates("panel", templates);
    StepFrames(1);
    EXPECT_TRUE(templates && templates->size() == 1u);
}

}  // namespace
}  // namespace qv::test
