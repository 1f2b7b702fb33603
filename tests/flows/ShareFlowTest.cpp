// The share card, in the real game booted headless, as a player (and a parent) uses it: from a
// level result and from a building of the world map to the card, "Save", and the picture in the
// photo gallery's album, which is read back with a real QR reader. In both languages; with a
// pictures folder that cannot take the picture; and with two saves one right after the other.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/SaveLoadManager.h"
#include "data/records/GameData.h"
#include "data/records/SystemSetting.h"
#include "flows/FlowSupport.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "game/levels/OverParameters.h"
#include "harness/GameHarness.h"
#include "harness/LogCapture.h"
#include "harness/TempFolders.h"
#include "platform/app/FileUtil.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "qr/QrReader.h"
#include "screens/ShareFeedback.h"
#include "share/QuorvelScreenShotHelper.h"
#include "share/ShareCardView.h"
#include "share/ShareSettings.h"
#include "ui/PanelMsg.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResult = "UIPortraitResult";
constexpr const char* kResultShare = "UIShare_NoInfo";
constexpr const char* kMapShare = "UIShare_Map";
constexpr const char* kInfo = "UIBuildInfo";
/// The card's own size (its "BG"): the saved picture's size whatever the window's.
constexpr int kCardWidth = 960, kCardHeight = 1260;
const std::map<std::string, std::string> kCodeTexts{{"Chinese", "https://cards.example.net/zh"},
                                                    {"English", "https://cards.example.net/en"}};

class ShareFlow : public ::testing::Test {
protected:
    /// A returning player in `language`, with the child lock off (a parent set the game up),
    /// QR texts of their own, and the first building built with three stars.
    void Boot(const std::string& language) {
        sent.reset();
        game.reset();  // one game at a time
        setenv("QUORVEL_PICTURES_DIR", Pictures().c_str(), 1);
        GameBootOptions options;
        options.beforeBoot = [this, language](const fs::path& dataDir) {
            SaveReturningPlayer();
            SystemSetting settings;
            settings.language = language;
            settings.childLock = false;
            SaveLoadManager::Save(settings, SystemSetting::File, SaveLoadManager::kFolder);
            GameData progress;
            StarData built("great_wall");
            built.star = 3;
            progress.levels.Add(built);
            SaveLoadManager::Save(progress, GameData::File, SaveLoadManager::kFolder);
            std::ofstream(dataDir / ShareSettings::kFile)
                << R"({"qrText": {"Chinese": ")" << kCodeTexts.at("Chinese") << R"(", "English": ")"
                << kCodeTexts.at("English") << R"("}})";
            sent = std::make_unique<MessageLog>(std::vector<std::string>{Global::Sound_Sfx});
        };
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->Frames().EnableRendering()) << "the card is drawn";
        ASSERT_TRUE(game->StepUntilShowing("UIHome"));
    }
    void TearDown() override {
        unsetenv("QUORVEL_PICTURES_DIR");
        if (HasFailure())
            for (const auto& line : logs.Lines()) std::printf("log: %s\n", line.message.c_str());
    }

    fs::path Pictures() const { return folders.Root() / "Pictures"; }
    fs::path Album() const { return Pictures() / QuorvelScreenShotHelper::kAlbum; }
    fs::path Staging() const { return game->DataDir() / QuorvelScreenShotHelper::kStagingFolder; }
    static std::vector<fs::path> FilesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    LevelManager& Levels() const { return *Singleton<Facade>::Current().GetManager<LevelManager>(); }
    const LocalizationManager& Texts() const { return LocalizationManager::Current(); }

    /// Plays the first level and ends it as the level field does once it is judged: a success
    /// with a picture of the tower.
    void WinFirstLevel() {
        auto launch = std::make_shared<LaunchParameters>();
        launch->index = 1;
        launch->id = Levels()[1];
        Levels().GetLevelInfo(1, [&](std::shared_ptr<const LevelInfo> info) { launch->level = info; });
        ConfigManager::Current().Set(GameField::LevelParameters, launch);
        auto& hub = Singleton<Facade>::Current();
        hub.SendMessage(Global::Colse_UIPanel, std::string("UIHome"));
        hub.SendMessage(Global::Open_UIPanel, PanelMsg("Panel", "UIStartPortrait", "UIStart"));
        ASSERT_TRUE(game->StepUntilShowing("UIStartPortrait"));
        game->Frames().StepFrames(2);
        ASSERT_TRUE(game->TapWidget("UIStartPortrait", "btn_start"));
        ASSERT_TRUE(game->StepUntilShowing("UIGamePortrait"));
        Image tower(270, 480);
        for (size_t i = 0; i < tower.rgba.size(); i += 4) tower.rgba[i] = 200, tower.rgba[i + 3] = 255;
        auto picture = Sprite::Create(Texture::FromImage(tower, "capture"), "capture");
        ConfigManager::Current().Set(GameField::OverParameters, std::make_shared<OverParameters>(
                                                                    "great_wall", 1, true, 3, picture, 4.2f, 30, 0.9f));
        hub.SendMessage(Global::Open_UIPanel, PanelMsg("Panel", kResult, "UILevelResult"));
        ASSERT_TRUE(game->StepUntilShowing(kResult));
        game->Frames().StepFrames(2);
    }
    /// The map's first building, its popup, and its share card.
    void OpenMapShare() {
        if (!game->Showing("UIMap")) {
            ASSERT_TRUE(game->TapWidget("UIHome", "Top/btns/btn_map"));
            ASSERT_TRUE(game->StepUntilShowing("UIMap"));
            game->Frames().StepFrames(2);
        }
        ASSERT_TRUE(game->TapWidget("UIMap", "Map0/Item1"));
        ASSERT_TRUE(game->StepUntilShowing(kInfo));
        game->Frames().StepFrames(2);
        ASSERT_TRUE(game->TapWidget(kInfo, "btn_share"));
        ASSERT_TRUE(game->StepUntilShowing(kMapShare));
        game->Frames().StepFrames(2);
    }
    /// Taps Save and waits (in real time: the picture is written on another thread) until the
    /// saver has reported and the popup has closed. The note the player reads.
    std::string Save(const std::string& popup) {
        sent->Clear();
        if (!game->TapWidget(popup, "btn_share")) return "no save button";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do game->Frames().StepFrames(1);
        while ((QuorvelScreenShotHelper::Instance().Pending() > 0 || game->Showing(popup)) &&
               std::chrono::steady_clock::now() < deadline);
        Node* note = game->Frames().GetScene().Find(kShareNoteNode);
        Node* text = note ? note->Find("bg/text") : nullptr;
        return text ? text->GetComponent<Text>()->GetText() : "no note";
    }
    int Sounds(const std::string& effect) const {
        int count = 0;
        for (const auto& entry : sent->Entries()) count += entry.body == effect;
        return count;
    }
    /// The one picture the album gained, read back: its size and what its QR code says.
    void ExpectSavedCard(const std::string& language, size_t pictures = 1) {
        const auto saved = FilesIn(Album());
        ASSERT_EQ(saved.size(), pictures);
        EXPECT_EQ(saved.back().extension(), ".jpg");
        const auto bytes = ReadWholeFile(saved.back());
        ASSERT_TRUE(bytes);
        const auto picture = DecodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
        ASSERT_TRUE(picture) << "a readable picture";
        EXPECT_EQ(picture->width, kCardWidth);
        EXPECT_EQ(picture->height, kCardHeight);
        EXPECT_EQ(ReadQrCodes(*picture), std::vector<std::string>{kCodeTexts.at(language)}) << language;
        EXPECT_TRUE(FilesIn(Staging()).empty()) << "the gallery has it; no second copy stays behind";
    }

    TempFolders folders;
    LogCapture logs;
    std::unique_ptr<MessageLog> sent;
    std::unique_ptr<GameHarness> game;
};

TEST_F(ShareFlow, AResultsCardSaysIBuiltItAndSavesAReadableCardInBothLanguages) {
    for (const std::string language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        fs::remove_all(Pictures());
        Boot(language);
        WinFirstLevel();
        ASSERT_TRUE(game->TapWidget(kResult, "btn_share"));
        ASSERT_TRUE(game->StepUntilShowing(kResultShare));
        game->Frames().StepFrames(2);
        EXPECT_TRUE(game->Showing(kResult)) << "the result stays under the card";
        const std::string name = Texts().Get("great_wall");
        EXPECT_EQ(game->TextOf(kResultShare, "title"), name + " • " + Texts().Get("china"));
        const std::string said = game->TextOf(kResultShare, "height_intro/height");
        EXPECT_NE(said.find(name), std::string::npos) << said;
        EXPECT_EQ(said.find("xxx"), std::string::npos) << said;
        EXPECT_NE(said.find('\n'), std::string::npos) << "two lines: " << said;
        EXPECT_FALSE(game->Find(kResultShare, "height_intro/intro")->ActiveSelf());
        EXPECT_EQ(game->Find(kResultShare, "QRcode/zh-cn")->ActiveSelf(), language == "Chinese");
        EXPECT_EQ(game->Find(kResultShare, "QRcode/en-us")->ActiveSelf(), language != "Chinese");

        EXPECT_EQ(Save(kResultShare), Texts().Get("share_saved"));
        EXPECT_EQ(Sounds("get_star"), 1);
        EXPECT_TRUE(game->Showing(kResult)) << "back on the result";
        ExpectSavedCard(language);
        EXPECT_EQ(logs.Count("photo save success---" + FilesIn(Album()).back().string()), 1);
    }
}

TEST_F(ShareFlow, AMapsCardShowsTheIntroductionAndTargetHeight) {
    const struct {
        const char* language;
        const char* heightLine;
    } cases[] = {{"English", "Height: 3.9 m"}, {"Chinese", "高度: 3.9 米"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        fs::remove_all(Pictures());
        Boot(c.language);
        OpenMapShare();
        EXPECT_EQ(game->TextOf(kMapShare, "height_intro/height"), c.heightLine);
        EXPECT_EQ(game->TextOf(kMapShare, "height_intro/intro"), WithLineBreaks(Texts().Get("great_wall_info")));
        EXPECT_NE(Texts().Get("great_wall_info"), "great_wall_info") << "every building has its introduction";
        EXPECT_TRUE(game->Find(kMapShare, "city")->ActiveSelf()) << "the continent's picture";
        EXPECT_EQ(Save(kMapShare), Texts().Get("share_saved"));
        EXPECT_TRUE(game->Showing(kInfo)) << "back on the building's popup";
        ExpectSavedCard(c.language);
    }
}

TEST_F(ShareFlow, APicturesFolderThatCannotTakeTheCardSaysSoAndLosesNothing) {
    // Something that is not a folder stands where the pictures folder should be.
    std::ofstream(Pictures()) << "not a folder";
    Boot("English");
    OpenMapShare();
    EXPECT_EQ(Save(kMapShare), Texts().Get("share_failed"));
    EXPECT_EQ(Sounds("block_error"), 1);
    EXPECT_EQ(logs.Count("the gallery refused the picture (cannot make the album folder"), 1) << "says why";
    EXPECT_EQ(logs.Count("---photo save faild"), 1);
    const auto kept = FilesIn(Staging());
    ASSERT_EQ(kept.size(), 1u) << "the card is kept where the log says";
    EXPECT_EQ(logs.Count("it is kept at " + kept[0].string()), 1);
    EXPECT_TRUE(game->TapWidget(kInfo, "btn_share")) << "and the player can try again";
}

TEST_F(ShareFlow, TwoSavesInTheSameSecondKeepBothPictures) {
    Boot("English");
    OpenMapShare();
    // The second card is saved while the first is still being written.
    ASSERT_TRUE(game->TapWidget(kMapShare, "btn_share"));
    ASSERT_TRUE(game->Frames().StepUntil([&] { return !game->Showing(kMapShare); }, 30));
    ASSERT_TRUE(game->TapWidget(kInfo, "btn_share"));
    ASSERT_TRUE(game->StepUntilShowing(kMapShare));
    game->Frames().StepFrames(1);
    ASSERT_EQ(Save(kMapShare), Texts().Get("share_saved"));
    ExpectSavedCard("English", 2);
    const auto saved = FilesIn(Album());
    EXPECT_NE(ReadWholeFile(saved[0]), std::nullopt);
    EXPECT_EQ(fs::file_size(saved[0]), fs::file_size(saved[1])) << "two whole cards of the same building";
}

}  // namespace
}  // namespace qv::test
