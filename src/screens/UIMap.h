#pragma once
// UIMap: the world map of the buildings, six to a page, paged with the left and right buttons.
// A building is unlocked when its level has 3 stars: its picture, continent and name show and
// a tap opens its info popup; a locked one shows a dark shape, "007 ???" and does not react.
// The pages are built once, when the map is made; the lock states are refreshed each time it
// is shown. The page shown is kept between visits, unless a level result asks for its page
// (GameField::OpenMap).

#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class LevelManager;
class Node;
class Text;
class UiImage;

/// Pages for `count` buildings, six to a page.
int MapPageCount(int count);
/// The building number as the map writes it: at least three digits ("007").
std::string MapNumber(int key);

class UIMap : public UIPanel {
public:
    static constexpr int kPerPage = 6;

    Ref<Button> btn_back;
    Ref<Button> btn_left;
    Ref<Button> btn_right;
    Ref<Node> map;
    Ref<Node> item;
    std::vector<Ref<Node>> maps;
    std::vector<Ref<Button>> items;
    std::vector<Ref<UiImage>> countrys;
    std::vector<Ref<UiImage>> blacks;
    std::vector<Ref<UiImage>> icons;
    std::vector<Ref<Text>> names;
    std::vector<Ref<Text>> cts;
    int page = 0;
    int curret = 0;

    void Awake() override;
    void OnEnable() override;

    /// Opens the info popup of building `key` over the map.
    void Open(int key);
    /// Moves the page shown by `delta` (kept inside the pages).
    void ShowPage(int delta);
    /// Refreshes every building's lock state, picture and texts.
    void Show();

private:
    void BuildPages();
    void AddBuilding(int key, const std::string& id, LevelManager& levels);
    LevelManager* Levels();
};

}  // namespace qv
