#pragma once
// UILevel: the scrolling list of every level. Each row shows the building's picture, its name
// in the current language and its stars; a tap stores the launch record and opens the start
// dialog over the list. The rows are built once, at the first showing, from the level table;
// the stars and the two counters are refreshed at every showing.

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class GridLayoutGroup;
class LevelManager;
class Node;
class RectTransform;
class ScrollRect;
class SkeletonGraphic;
class Text;
class UiImage;

/// Where the list opens (vertical, 1 = top): 0.9 when `current` is 0, else 1 - current / count.
/// An empty table opens at 0.9 too.
float LevelListScrollPosition(int current, int count);

class UILevel : public UIPanel {
public:
    /// Height of one row of the list, in canvas units.
    static constexpr float kRowHeight = 500;

    Ref<Node> item0;
    std::vector<Ref<Node>> item;
    Ref<ScrollRect> scroll;
    Ref<GridLayoutGroup> content;
    Ref<RectTransform> rect;
    Ref<Text> text_star;
    Ref<Text> text_build;
    Ref<Button> btn_guide;
    Ref<Button> btn_home;
    std::vector<Ref<Button>> btns;
    std::vector<Ref<UiImage>> icons;

    void Awake() override;
    void Start() override;
    /// Shows the list and refreshes the counters and the stars.
    void Display() override;

    /// Starts the level `key` (building `id`): the launch record, then the start dialog.
    /// Nothing opens when the level has no record.
    void OpenGame(int key, const std::string& id, bool needAd);
    /// Plays each row's star count ("1" for none .. "4" for three stars).
    void RefreshStars();

    void OnGuide();
    void OnHome();

    /// The star animation of the row of building `id`, or null.
    SkeletonGraphic* StarsOf(const std::string& id) const;

private:
    void BuildRows();
    Node* AddRow(const Node& original, const std::string& name);
    LevelManager* Levels();

    std::map<std::string, Ref<SkeletonGraphic>> m_stars;
    bool m_built = false;
};

}  // namespace qv
