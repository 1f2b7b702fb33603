#pragma once
// UIGame: the panel over the play field while a game runs (template "UIGamePortrait"). Back and
// restart buttons in both modes; in a level game also the count of blocks still to place and a
// button that shows the picture of the building. A short hint appears when blocks overlap
// (first two levels only, at most four times a game), and the panel hosts the tutorial overlay
// ("Mark") that the move and rotate tutorials drive.
//
// The panel talks to the game only through hub messages: it counts MakerBlock / DestoryBlock /
// Restart, shows the hint on Tip_Show / Tip_Hide, locks its buttons between CoundDown_Start and
// CoundDown_End, and sends Restart, Game_Over, GuideOver and GuideSkip.

#include <array>
#include <memory>

#include "game/levels/LaunchParameters.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "screens/ConfirmDialog.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class Node;
class Text;
class UiImage;

class UIGame : public UIPanel {
public:
    /// The building picture fits inside this many canvas units: height for tall pictures, width else.
    static constexpr float kPictureHeight = 1000;
    static constexpr float kPictureWidth = 800;
    /// The overlap hint shows at most this often per game.
    static constexpr int kMaxOverlapHints = 4;
    /// The overlap hint belongs to the levels up to this number.
    static constexpr int kLastLevelWithHint = 2;

    /// The running level's launch record; null in a free game.
    std::shared_ptr<LaunchParameters> parameters;
    /// Blocks still to place, as the counter shows them.
    int block = 0;
    /// Overlap hints shown since the panel was last displayed.
    int index = 0;
    /// Tutorial step (0 before any tutorial).
    int step = 0;
    /// The move tutorial is running.
    bool guideB = false;
    /// The block the tutorial highlights.
    Ref<Node> go;
    /// The tutorial's wait before it points at the tip button, while it is set.
    RoutineHandle tipCor;

    Ref<Button> btn_back;
    Ref<Button> btn_tip;
    Ref<Button> btn_refresh;
    Ref<Node> Tips;
    Ref<UiImage> TipsImage;
    Ref<Node> CounterBackground;
    Ref<Text> CounterText;
    Ref<Node> Tip6;
    Ref<Text> Tip6Text;
    Ref<UiImage> BlockHighlight;
    Ref<Node> Mark;
    Ref<Node> MarkTargetArea;
    Ref<Node> MarkRotate;
    Ref<Node> MarkHead;
    Ref<Node> MarkDrop;
    Ref<Node> MarkDefault;
    Ref<Button> MarkSkip;
    std::array<Ref<Node>, 2> Guides;
    std::array<Ref<Text>, 2> GuideTexts;
    Ref<Node> Countdown;
    std::array<Ref<Node>, 3> CountdownNums;

    void Awake() override;
    void OnDestroy() override;
    void Display() override;
    void OnMessage(IMessage& message) override;

    /// Makes the restart, tip and back buttons react, or not.
    void SetButtonEnable(bool enable);
    /// Opens the picture of the building (level games only).
    void ShowTipBtn();
    /// Shows or hides the overlap hint, within its limits.
    void SetTip6(bool active);
    /// Closes the picture of the building.
    void CloseTips();

    void OnBack();
    void OnTip();
    void OnRestart();
    void OnSkipTutorial();

private:
    void LookUpNodes();
    void ShowCounter(int count);
    bool CounterShown() const;
    bool MarkShown() const;
    /// Highlights the tray's tutorial blocks and starts their tutorials; the blocks that carry a
    /// tutorial come with the stacking game, so there is nothing to find yet.
    void StartTutorials() {}
    /// The tutorials' steps (Guide_* messages); they come with the tutorial overlay.
    /// Until the lessons are drawn, the move lesson ends as soon as its block has been dragged
    /// into the field (GuideOver): the guided block would otherwise keep every other block from
    /// being dragged.
    void OnTutorialMessage(const std::string& name);
    /// The move tutorial picks up again once the picture is closed.
    void ContinueTutorialAfterTips() {}

    /// The level's block count, read when the panel is displayed.
    int m_levelBlocks = 0;
    /// Blocks the child has put into the field this game: back and restart ask before they
    /// wipe a tower.
    int m_placed = 0;
    ConfirmDialog m_confirm;
    void LeaveGame();
    void RestartGame();
};

}  // namespace qv
