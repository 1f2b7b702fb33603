/*
 * Turns hub messages into what the play panel shows, and button presses into messages for the
 * game. Awake finds the nodes, hides the overlays and registers for the messages; Display then
 * starts every game afresh, with the launch record deciding between a level and a free game. While
 * the game runs, OnMessage keeps two separate counts: `block`, the number on the counter, and
 * m_placed, which decides whether back and restart ask first. Messages it does not handle itself
 * go on to the tutorial code, which shares the Mark overlay and guideB with the methods here.
 */
#include "screens/UIGame.h"

#include <string>
#include <vector>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/LocalizationManager.h"
#include "platform/scene/Node.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "screens/LaunchRecord.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"
#include "screens/tutorial/GuideMask.h"
#include "screens/tutorial/HudHelpers.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UIGame";

// Registering and removing use this one list, so a name added here is covered at both ends.
const std::vector<std::string>& HudMessages() {
    static const std::vector<std::string> names = {
        GameField::CoundDown_Start, GameField::CoundDown_End, GameField::Restart,     GameField::MakerBlock,
        GameField::DestoryBlock,    GameField::Tip_Show,      GameField::Tip_Hide,    GameField::Guide_Move,
        GameField::Guide_Movable,   GameField::Guide_Drop,    GameField::Guide_Droping, GameField::Guide_RotateStart,
        GameField::Guide_RotateEnd, GameField::Gameover};
    return names;
}

using hud::SetShown;
using hud::Shown;
using hud::WithLineBreaks;

}  // namespace

void UIGame::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::HideOther;
    // Has to come first: the hiding below works on the references it fills.
    LookUpNodes();
    SetShown(Tips.Get(), false);
    SetShown(MarkRotate.Get(), false);
    if (MarkMask) MarkMask->Init();
    SetShown(MarkHead.Get(), false);
    SetShown(MarkDrop.Get(), false);
    SetShown(MarkDefault.Get(), false);
    SetShown(Tip6.Get(), false);
    SetShown(Mark.Get(), false);
    if (MarkSkip) SetShown(MarkSkip->GetNode(), false);
    for (auto& guide : Guides) SetShown(guide.Get(), false);
    SetShown(Countdown.Get(), false);
    RegisterMessage(this, HudMessages());
    m_rewarded = std::make_unique<RewardedVideo>([this] { ShowTipBtn(); });
}

void UIGame::LookUpNodes() {
    Node* root = GetNode();
    btn_back = WireButton(root, kScreen, "btn_back", [this] { OnBack(); });
    btn_tip = WireButton(root, kScreen, "btn_tip", [this] { OnTip(); });
    btn_refresh = WireButton(root, kScreen, "btn_refresh", [this] { OnRestart(); });
    Tips = FindScreenNode(root, kScreen, "Tips");
    TipsImage = FindScreenWidget<UiImage>(root, kScreen, "Tips/BG/Image");
    WireButton(root, kScreen, "Tips/BG/Button", [this] { CloseTips(); });
    CounterBackground = FindScreenNode(root, kScreen, "Image");
    CounterText = FindScreenWidget<Text>(root, kScreen, "Image/Text");
    Tip6 = FindScreenNode(root, kScreen, "Tip6");
    // The hint's text is searched for among the children of Tip6, and a missing one is only
    // logged: SetTip6 then shows the node without setting a text.
    if (Tip6) {
        Tip6Text = Tip6->GetComponentInChildren<Text>(true);
        if (!Tip6Text) Log::Warning("UIGame.Awake: \"Tip6\" has no text widget for the hint");
    }
    BlockHighlight = FindScreenWidget<UiImage>(root, kScreen, "Block");
    Mark = FindScreenNode(root, kScreen, "Mark");
    MarkMask = FindScreenWidget<GuideMask>(root, kScreen, "Mark");
    MarkTargetArea = FindScreenNode(root, kScreen, "Mark/TargetArea");
    MarkRotate = FindScreenNode(root, kScreen, "Mark/rotate");
    MarkHead = FindScreenNode(root, kScreen, "Mark/Head");
    MarkDrop = FindScreenNode(root, kScreen, "Mark/Drop");
    MarkDefault = FindScreenNode(root, kScreen, "Mark/Default");
    MarkSkip = WireButton(root, kScreen, "Mark/Button", [this] { OnSkipTutorial(); });
    for (std::size_t i = 0; i < Guides.size(); ++i) {
        Guides[i] = FindScreenNode(root, kScreen, "Mark/Guide" + std::to_string(i));
        if (Guides[i]) GuideTexts[i] = Guides[i]->GetComponentInChildren<Text>(true);
    }
    m_confirm.Attach(root, kScreen);
    Countdown = FindScreenNode(root, kScreen, "Countdown");
    for (std::size_t i = 0; i < CountdownNums.size(); ++i)
        CountdownNums[i] = FindScreenNode(root, kScreen, "Countdown/Num" + std::to_string(i));
}

void UIGame::OnDestroy() {
    RemoveMessage(this, HudMessages());
    m_rewarded.reset();
}

// The panel is reused from game to game, so whatever belongs to one game is reset here. Without a
// launch record the counter and the tip button are hidden, which is how a free game looks.
void UIGame::Display() {
    UIPanel::Display();
    parameters = CurrentLaunchRecord();
    m_levelBlocks = 0;
    if (parameters) {
        m_levelBlocks = LevelBlockCount(*parameters);
        ShowCounter(m_levelBlocks);
        Analytics::DesignEvent("level_start", static_cast<float>(parameters->index));
    }
    SetShown(CounterBackground.Get(), parameters != nullptr);
    if (btn_tip) SetShown(btn_tip->GetNode(), parameters != nullptr);
    index = 0;
    m_placed = 0;
    m_confirm.Close();
    // Cleared before StartTutorials, so that a lesson does not start out with the last game's
    // block.
    go = nullptr;
    StartTutorials();
    SetShown(Tips.Get(), false);
}

void UIGame::OnMessage(IMessage& message) {
    const std::string& name = message.Name();
    if (name == GameField::Restart) {
        m_placed = 0;
        if (CounterShown() && parameters) ShowCounter(m_levelBlocks);
    } else if (name == GameField::MakerBlock) {
        // Counted in free games too, where no counter is visible, because back and restart need it
        // there as well.
        ++m_placed;
        // The counter moves by one from its last value: at 5, a MakerBlock makes it 4 and a
        // DestoryBlock takes it back to 5.
        if (CounterShown()) ShowCounter(block - 1);
    } else if (name == GameField::DestoryBlock) {
        // EndedGame may already have zeroed the count when further blocks are destroyed, so it
        // stops at zero.
        if (m_placed > 0) --m_placed;
        if (CounterShown()) ShowCounter(block + 1);
    } else if (name == GameField::Tip_Show) {
        SetTip6(true);
    } else if (name == GameField::Tip_Hide) {
        SetTip6(false);
    } else if (name == GameField::CoundDown_Start) {
        // A question left open would stay answerable while the buttons behind it are locked.
        m_confirm.Close();
        SetButtonEnable(false);
    } else if (name == GameField::CoundDown_End) {
        SetButtonEnable(true);
        // A level's countdown ends only with the game (judged, or out of blocks).
        EndedGame();
    } else if (name == GameField::Gameover) {
        EndedGame();
    } else {
        OnTutorialMessage(name);
    }
}

void UIGame::EndedGame() {
    // The tower is lost or judged: back and restart have nothing left to ask about while its
    // fall plays out, and a question still open would outlive the game.
    m_placed = 0;
    m_confirm.Close();
}

// `block` is stored along with the text because the next MakerBlock or DestoryBlock counts on from
// it.
void UIGame::ShowCounter(int count) {
    block = count;
    if (CounterText) CounterText->SetText(std::to_string(count));
}

// The text sits under the "Image" node that Display hides in a free game, so this is false there
// and the counter updates are skipped.
bool UIGame::CounterShown() const {
    const Text* text = CounterText.Get();
    return text && text->IsActiveAndEnabled();
}

bool UIGame::MarkShown() const { return Shown(Mark.Get()); }

void UIGame::SetButtonEnable(bool enable) {
    for (Button* button : {btn_refresh.Get(), btn_tip.Get(), btn_back.Get()})
        if (button) button->SetInteractable(enable);
}

// The limit applies to showing only. With `index` at 3 the hint appears once more and makes it 4;
// the next Tip_Show is ignored, but Tip_Hide still passes and can take the last hint away. Nothing
// happens during the move tutorial, in a free game or above level 2.
void UIGame::SetTip6(bool active) {
    if (guideB) return;
    const auto launch = CurrentLaunchRecord();
    if (!launch || launch->index > kLastLevelWithHint) return;
    if (active && index >= kMaxOverlapHints) return;
    if (active) ++index;
    if (Tip6Text) Tip6Text->SetText(WithLineBreaks(LocalizationManager::Current().Get("tip6")));
    SetShown(Tip6.Get(), active);
}

void UIGame::ShowTipBtn() {
    parameters = CurrentLaunchRecord();
    if (btn_tip) SetShown(btn_tip->GetNode(), parameters != nullptr);
    if (parameters && TipsImage) {
        const std::string name = "refer_" + parameters->id;
        if (const auto sprite = LookUpUiSprite(name)) {
            TipsImage->SetSprite(name, *sprite);
            TipsImage->SetNativeSize();
            const float h = sprite->size.y;
            const float w = sprite->size.x;
            // A picture that fits is shown at its size: the panel is reused from level to level,
            // and the last level's shrinking must not carry over to a smaller picture.
            float scale = 1;
            // The longer side picks the limit: a picture 500 high and 1000 wide gets 800 / 1000 =
            // 0.8. The scale applies to the native size set above, so that call has to come first.
            if (h > kPictureHeight || w > kPictureWidth) scale = h > w ? kPictureHeight / h : kPictureWidth / w;
            Node* node = TipsImage->GetNode();
            Vec3 s = node->LocalScale();
            s.x = scale;
            s.y = scale;
            node->SetLocalScale(s);
        } else {
            Log::Warning("UIGame.ShowTipBtn: no picture \"" + name + "\"");
        }
    }
    SetShown(Tips.Get(), true);
    if (Tips) PopIn(Tips->Find("BG"));
    SetShown(Mark.Get(), false);
}

void UIGame::CloseTips() {
    SetShown(Tips.Get(), false);
    // A valid handle means the lesson was waiting for the player to open the picture, so closing
    // it moves the lesson on.
    if (tipCor.IsValid()) ContinueTutorialAfterTips();
}

void UIGame::OnBack() {
    if (m_placed > 0) m_confirm.Ask("btn_back", [this] { LeaveGame(); });
    else LeaveGame();
}

// `parameters` picks the way out: a level returns to the level screen, a free game goes home and
// reports its completion. Game_Over goes out first in both cases.
void UIGame::LeaveGame() {
    APP().SendMessage(Global::Game_Over);
    if (parameters) {
        OpenPanel("UILevel", "UILevel", true);
        return;
    }
    OpenPanel("UIHome", "UIHome", true);
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "mode_complete", 2);
}

void UIGame::OnTip() {
    // Read before ShowTipBtn, which hides Mark itself; afterwards the answer would be false every
    // time.
    const bool markWasShown = MarkShown();
    ShowTipBtn();
    if (!markWasShown) return;
    SetShown(Mark.Get(), false);
    if (MarkSkip) SetShown(MarkSkip->GetNode(), false);
}

void UIGame::OnRestart() {
    // The lesson's last step asks for the restart itself: no question then.
    if (m_placed > 0 && !MarkShown()) m_confirm.Ask("btn_refresh", [this] { RestartGame(); });
    else RestartGame();
}

// m_placed is not touched here: the Restart sent at the end also reaches this panel's OnMessage,
// which zeroes it. A lesson still showing is closed and reported with GuideOver before that
// Restart goes out.
void UIGame::RestartGame() {
    if (CounterShown()) ShowCounter(m_levelBlocks);
    if (MarkShown()) {
        guideB = false;
        EndTutorial();
        APP().SendMessage(GameField::GuideOver);
    }
    APP().SendMessage(GameField::Restart);
}

void UIGame::OnSkipTutorial() {
    // Clearing this lets SetTip6 show overlap hints again. No Restart follows a skip, so the
    // blocks placed and the counter keep their values.
    guideB = false;
    EndTutorial();
    APP().SendMessage(GameField::GuideSkip);
}

}  // namespace qv
