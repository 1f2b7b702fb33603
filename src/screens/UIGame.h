#pragma once
// UIGame: the panel over the play field while a game runs (template "UIGamePortrait"). Back and
// restart buttons in both modes; in a level game also the count of blocks still to place and a
// button that shows the picture of the building. A short hint appears when blocks overlap
// (first two levels only, at most four times a game), and the panel hosts the tutorial overlay
// ("Mark") that the move and rotate tutorials drive.
//
// The panel talks to the game only through hub messages: it counts MakerBlock / DestoryBlock /
// Restart, shows the hint on Tip_Show / Tip_Hide, locks its buttons between CoundDown_Start and
// CoundDown_End, and sends Restart, Game_Over, GuideOver and GuideSkip. Back and restart ask
// first (a picture-only yes/no) while the child's blocks stand in a game that has not ended.

#include <array>
#include <memory>

#include "ads/RewardedVideo.h"
#include "game/levels/LaunchParameters.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/ui/UiTypes.h"
#include "screens/NodePaths.h"
#include "screens/ConfirmDialog.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class GuideMask;
class MoveBlock;
class Node;
class RectTransform;
class Text;
class UiImage;

class UIGame : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIGamePortrait").
    static constexpr NodePath kNodePaths[] = {
        {"btn_back", NodeNeed::Button},
        {"btn_tip", NodeNeed::Button},
        {"btn_refresh", NodeNeed::Button},
        {"Tips", NodeNeed::Node},
        {"Tips/BG/Image", NodeNeed::Image},
        {"Tips/BG/Button", NodeNeed::Button},
        {"Image", NodeNeed::Node},
        {"Image/Text", NodeNeed::Text},
        {"Tip6/Text", NodeNeed::Text},
        {"Block", NodeNeed::Image},
        {"Mark", NodeNeed::Node},
        {"Mark/TargetArea", NodeNeed::Node},
        {"Mark/rotate", NodeNeed::Image},
        {"Mark/Head", NodeNeed::Image},
        {"Mark/Drop", NodeNeed::Image},
        {"Mark/Default", NodeNeed::Image},
        {"Mark/Button", NodeNeed::Button},
        {"Mark/Guide0/Text", NodeNeed::Text},
        {"Mark/Guide1/Text", NodeNeed::Text},
        {"Countdown/Num0", NodeNeed::Node},
        {"Countdown/Num1", NodeNeed::Node},
        {"Countdown/Num2", NodeNeed::Node},
    };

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
    /// The block the tutorial highlights (its touch area, tagged "Move").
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
    Ref<GuideMask> MarkMask;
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
    /// The lesson's per-frame follow step: the highlight and the hole stay on the block.
    void LateUpdate() override;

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
    // ---- the lessons (UIGameTutorial.cpp) ------------------------------------------------------
    /// Display's lesson start: every tray block that carries a lesson gets it.
    void StartTutorials();
    /// The Guide_* messages of the blocks.
    void OnTutorialMessage(const std::string& name);
    /// The move lesson picks up again once the picture is closed.
    void ContinueTutorialAfterTips();
    /// The marks of a step that points at the guided block, its bubble text and its number.
    void ShowBlockStep(const char* tip, int newStep);
    /// The tray block that carries a lesson now (a move lesson when `move`), or null.
    MoveBlock* FindGuideBlock(bool move) const;
    /// The highlight and the hole on `block`.
    void HighlightBlock(MoveBlock* block);
    /// The highlight image over the block `go`: its place, size and turn.
    bool PlaceHighlight();
    void SetMove();
    void SetDrop();
    void SetMovable();
    Routine ShowTip();
    void ChooseRestart();
    void RotateGuidStart();
    void RotateGuidEnd();
    /// Ends whatever lesson shows: its wait stopped, its overlay and helpers hidden.
    void EndTutorial();
    void PlayMask(RectTransform* target);
    void ShowGuide(int index, const char* key);
    /// Puts a lesson helper at a screen point.
    static void PlaceAt(Node* node, Vec2 screen);
    /// The hand under the button in the hole.
    void PointAtButton();
    /// The hole's rectangle on screen (pixels).
    Rect HoleOnScreen() const;
    RectTransform* RectOf(Button* button) const;

    /// The level's block count, read when the panel is displayed.
    int m_levelBlocks = 0;
    /// A rewarded video watched to the end opens the building's picture.
    std::unique_ptr<RewardedVideo> m_rewarded;
    /// Blocks the child has put into the field this game: back and restart ask before they
    /// wipe a tower.
    int m_placed = 0;
    ConfirmDialog m_confirm;
    void LeaveGame();
    void RestartGame();
    /// The game has ended (Gameover, or a level's CoundDown_End).
    void EndedGame();
};

}  // namespace qv
