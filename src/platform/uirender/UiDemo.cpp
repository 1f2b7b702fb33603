/*
 * Builds a demo scene from nodes and components, using pictures generated in memory. BuildUiDemo
 * runs a short-lived DemoBuilder over the given scene: first the world, then the canvas, which
 * makes its sprites before the widgets that refer to them by name. Rect creates a node with a
 * rectangle, and Image and Label put a graphic on such a rectangle. The slider, drop-down, input
 * field and scroll view are combined from these and get their widget component last, once the
 * parts it points at exist.
 */
#include "platform/uirender/UiDemo.h"

#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/uirender/GeneratedSprites.h"

namespace qv {

namespace {

// The palette of the art guide.
constexpr Color kOrange = Color::FromBytes(0xFF, 0x9F, 0x1C), kTeal = Color::FromBytes(0x2E, 0xC4, 0xB6),
                kPink = Color::FromBytes(0xFF, 0x6B, 0x9A), kBlue = Color::FromBytes(0x3A, 0x86, 0xFF),
                kYellow = Color::FromBytes(0xFF, 0xD2, 0x3F), kGold = Color::FromBytes(0xFF, 0xC2, 0x33),
                kStone = Color::FromBytes(0xC4, 0xCC, 0xD6), kWhite{1, 1, 1, 1};
// Indexed as i % 5 by the blocks and the grid cells, so the modulus there has to follow the number
// of colours here.
const Color kPalette[] = {kOrange, kTeal, kPink, kBlue, kYellow};

// Holds nothing but the reference to the scene, which must outlive it; the nodes it creates belong
// to the scene and stay when the builder goes.
struct DemoBuilder {
    Scene& scene;

    /// A rectangle anchored at `anchor` of its parent, pivot at its centre.
    RectTransform* Rect(Node* parent, const std::string& name, Vec2 position, Vec2 size,
                        Vec2 anchor = {0.5f, 1.0f}) {
        Node* node = scene.CreateNode(name, parent);
        auto* rt = node->AddComponent<RectTransform>();
        // Both anchors sit on one point, so the size delta below is the rectangle's full size and
        // the position is an offset from that point. With the default anchor, the middle of the
        // parent's top edge, a y of -160 puts the centre 160 units below the top.
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    RectTransform* Filling(Node* parent, const std::string& name) {
        // The empty position and size only satisfy Rect; FillParent then spreads the rectangle
        // over its parent.
        auto* rt = Rect(parent, name, {}, {});
        rt->FillParent();
        return rt;
    }
    UiImage* Image(RectTransform* rt, const std::string& sprite, Color color) {
        auto* image = rt->GetNode()->AddComponent<UiImage>();
        // An empty name leaves the image without a sprite, which the fully transparent surfaces
        // below make use of.
        if (!sprite.empty()) image->SetSprite(sprite);
        image->SetColor(color);
        return image;
    }
    Text* Label(RectTransform* rt, const std::string& text, const std::string& font, int size, Color color,
                TextAnchor alignment = TextAnchor::MiddleCenter) {
        auto* t = rt->GetNode()->AddComponent<Text>();
        t->SetText(text);
        t->SetFont(font);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(alignment);
        // A label often lies over a button or a field, so it stays out of raycasts and leaves the
        // pointer to the graphic underneath.
        t->SetRaycastTarget(false);
        return t;
    }

    void World() {
        Node* cameraNode = scene.CreateNode("Main Camera");
        cameraNode->SetTag(Camera::kMainCameraTag);
        cameraNode->SetLocalPosition({0, 0, -10});
        auto* camera = cameraNode->AddComponent<Camera>();
        // Half the height of the view: 19.2 units in all, which the 20.5 units of sky cover with
        // some to spare.
        camera->SetOrthographicSize(9.6f);

        auto sky = MakeGradientSprite("demo_sky", 4, 256, {0x7C, 0xC8, 0xF8, 255}, {0xD9, 0xF2, 0xFF, 255});
        Node* skyNode = scene.CreateNode("Sky");
        // At 100 pixels to a unit, 4 x 400 gives 1600 pixels or 16 units, and 256 x 8 gives 2048
        // pixels or 20.48 units. A change of the sprite's size needs a matching change of this
        // scale.
        skyNode->SetLocalScale({400, 8, 1});  // 16 x 20.5 units: the whole view
        auto* skyRenderer = skyNode->AddComponent<SpriteRenderer>();
        skyRenderer->SetSprite(sky);
        // Far below the blocks' orders, which start at 0, so the sky stays behind them.
        skyRenderer->m_SortingOrder = -100;

        // 1.2 x 0.72 units at the same 100 pixels to a unit, which is why the first two blocks of
        // the tower, at y 3.0 and 3.72, sit exactly on each other.
        auto block = MakeBlockSprite("demo_block", 120, 72);
        struct Placed {
            Vec2 at;
            float rotation;
            float alpha;
        };
        // A small tower on the left, blocks tumbling on the right, between the texts and the bar.
        const Placed blocks[] = {{{-2.6f, 3.0f}, 0, 1},    {{-2.6f, 3.72f}, 0, 1},  {{-2.0f, 4.44f}, 90, 1},
                                 {{-3.2f, 4.44f}, 90, 1},  {{-2.6f, 5.4f}, 0, 1},   {{0.4f, 3.4f}, 15, 1},
                                 {{1.6f, 4.4f}, -25, 1},   {{2.8f, 3.3f}, 40, 0.6f}, {{1.0f, 5.6f}, 65, 1},
                                 {{3.0f, 5.4f}, -10, 1}};
        int i = 0;
        for (const Placed& p : blocks) {
            Node* node = scene.CreateNode("Block " + std::to_string(i));
            node->SetLocalPosition({p.at.x, p.at.y, 0});
            node->SetLocalRotation(p.rotation);
            auto* r = node->AddComponent<SpriteRenderer>();
            r->SetSprite(block);
            // A copy, so that the block's alpha does not touch the palette. Block 7, for example,
            // takes colour 2, pink, at alpha 0.6.
            Color tint = kPalette[i % 5];
            tint.a = p.alpha;
            r->SetColor(tint);
            // Each block has its own order, so where two overlap the later one in the table is
            // drawn on top.
            r->m_SortingOrder = i;
            ++i;
        }
    }

    Button* MakeButton(Node* parent, const std::string& name, const std::string& label, const std::string& font,
                       Color color, Vec2 size) {
        // No position is given because the row's layout group places the buttons. The size has to
        // be right, though, since the row's spacing is worked out around it.
        auto* rt = Rect(parent, name, {}, size);
        Image(rt, "demo_button", color);
        auto* button = rt->GetNode()->AddComponent<Button>();
        Label(Filling(rt->GetNode(), "Text"), label, font, 60, kWhite);
        // The name is captured by value: the listener lives on in the button after this call's
        // arguments are gone.
        button->onClick.AddListener([name] { Log::Info("Demo: " + name + " clicked"); });
        return button;
    }

    // Inside this struct the method's name hides the component class of the same name, so the
    // class is written with its full qualification below.
    void Canvas() {
        // Called for the names they register: Image passes these same strings, so a renamed sprite
        // must be renamed at its uses too. The sizes follow the rectangles that show them, such as
        // 280 x 180 for a button and 960 x 280 for the scroll view.
        MakeRoundedSprite("demo_button", 280, 180, 36, 10);
        MakeRoundedSprite("demo_field", 800, 140, 32, 8);
        MakeRoundedSprite("demo_bar", 800, 60, 30, 0);
        MakeRoundedSprite("demo_knob", 100, 100, 50, 8);
        MakeRoundedSprite("demo_cell", 150, 150, 30, 8);
        MakeRoundedSprite("demo_panel", 960, 280, 40, 0);

        Node* canvasNode = scene.CreateNode("Canvas");
        canvasNode->AddComponent<CanvasScaler>();
        canvasNode->AddComponent<::qv::Canvas>();

        Label(Rect(canvasNode, "Title", {0, -160}, {960, 120}), "Build a tower!", "English", 88,
              Text::kDefaultColor);
        Label(Rect(canvasNode, "Subtitle", {0, -265}, {960, 70}), "搭积木，盖房子！", "Chinese", 52,
              Text::kDefaultColor);

        // A filled bar: three quarters of a gold bar over a stone one.
        auto* bar = Rect(canvasNode, "Progress", {0, -770}, {800, 60});
        Image(bar, "demo_bar", kStone);
        auto* fill = Image(Filling(bar->GetNode(), "Fill"), "demo_bar", kGold);
        // The rectangle keeps its full 800 units and only the drawn part shrinks: 0.72 of it is
        // 576 units.
        fill->m_Type = UiImage::Type::Filled;
        fill->SetFillAmount(0.72f);

        auto* row = Rect(canvasNode, "Buttons", {0, -940}, {960, 180});
        auto* layout = row->GetNode()->AddComponent<HorizontalLayoutGroup>();
        // Three buttons of 280 and two gaps of 40 take 920 of the row's 960 units, so centring
        // leaves 20 at each side. A fourth button would not fit at this size.
        layout->m_Spacing = 40;
        layout->m_ChildAlignment = TextAnchor::MiddleCenter;
        MakeButton(row->GetNode(), "Play", "Play", "English", kOrange, {280, 180});
        MakeButton(row->GetNode(), "Start", "开始", "Chinese", kTeal, {280, 180});
        MakeButton(row->GetNode(), "Help", "Help", "English", kPink, {280, 180})->m_Interactable = true;

        BuildSlider(canvasNode);
        BuildDropdown(canvasNode);
        BuildInputField(canvasNode);
        BuildScrollView(canvasNode);
    }

    void BuildSlider(Node* canvasNode) {
        auto* root = Rect(canvasNode, "Slider", {0, -1120}, {800, 40});
        Image(root, "demo_bar", kStone);
        auto* fillArea = Filling(root->GetNode(), "Fill Area");
        auto* fill = Filling(fillArea->GetNode(), "Fill");
        Image(fill, "demo_bar", kTeal);
        auto* handleArea = Filling(root->GetNode(), "Handle Slide Area");
        // The knob is 100 units high on a bar of 40, so it stands out 30 above and 30 below.
        auto* handle = Rect(handleArea->GetNode(), "Handle", {}, {100, 100});
        Image(handle, "demo_knob", kWhite);
        auto* slider = root->GetNode()->AddComponent<Slider>();
        // Both rectangles are assigned before the value is set, so SetValue has them to work with.
        slider->m_FillRect = fill;
        slider->m_HandleRect = handle;
        slider->SetValue(0.4f);
    }

    void BuildDropdown(Node* canvasNode) {
        auto* root = Rect(canvasNode, "Dropdown", {0, -1260}, {700, 140});
        Image(root, "demo_field", kWhite);
        // The caption covers x -320 to 240 from the centre and the arrow 250 to 330, so they stay
        // apart inside the field's half width of 350.
        auto* caption = Label(Rect(root->GetNode(), "Label", {-40, 0}, {560, 100}, {0.5f, 0.5f}), "", "", 52,
                              Text::kDefaultColor, TextAnchor::MiddleLeft);
        Label(Rect(root->GetNode(), "Arrow", {290, 0}, {80, 100}, {0.5f, 0.5f}), "▼", "Chinese", 44, kBlue);
        auto* tmpl = Rect(root->GetNode(), "Template", {0, 0}, {0, 420}, {0, 0});
        // Re-anchored along the whole bottom edge: a width of 0 now means no more and no less than
        // the field's 700 units. With the pivot at the top, the list hangs down from the field.
        tmpl->SetAnchors({0, 0}, {1, 0});
        tmpl->SetPivot({0.5f, 1});
        Image(tmpl, "demo_field", kWhite);
        // As high as three rows of 140, one for each option added below; more options need more
        // height than these 420 units.
        auto* content = Rect(tmpl->GetNode(), "Content", {}, {0, 420}, {0, 1});
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The pivot is still the centre, so -70, half the row's height, puts its top edge flush
        // with the content's.
        auto* item = Rect(content->GetNode(), "Item", {0, -70}, {0, 140}, {0, 1});
        item->SetAnchors({0, 1}, {1, 1});
        // Alpha 0 makes an invisible graphic across the whole row; the row's label takes no
        // raycasts itself.
        Image(item, "", Color{1, 1, 1, 0});
        // Spans x -320 to -280, while the item's label starts at -240, so the mark never runs into
        // the text.
        Image(Rect(item->GetNode(), "Item Checkmark", {-300, 0}, {40, 40}, {0.5f, 0.5f}), "demo_knob", kOrange);
        auto* itemText = Label(Rect(item->GetNode(), "Item Label", {20, 0}, {520, 100}, {0.5f, 0.5f}), "", "", 52,
                               Text::kDefaultColor, TextAnchor::MiddleLeft);
        auto* dropdown = root->GetNode()->AddComponent<Dropdown>();
        dropdown->m_CaptionText = caption;
        dropdown->m_ItemText = itemText;
        dropdown->m_Template = tmpl;
        // Added once the caption, item text and template are in place.
        dropdown->AddOptions(std::vector<std::string>{"English", "中文", "Français"});
    }

    void BuildInputField(Node* canvasNode) {
        auto* root = Rect(canvasNode, "Input Field", {0, -1440}, {800, 140});
        Image(root, "demo_field", kWhite);
        // The typed text and the placeholder share one rectangle, 40 units in from each side of
        // the field, so the hint stands exactly where typing will appear.
        auto* text = Label(Rect(root->GetNode(), "Text", {}, {720, 100}, {0.5f, 0.5f}), "", "", 52,
                           Text::kDefaultColor, TextAnchor::MiddleLeft);
        Color hint = Text::kDefaultColor;
        // The ordinary text colour, made fainter through its alpha alone.
        hint.a = 0.45f;
        auto* placeholder = Label(Rect(root->GetNode(), "Placeholder", {}, {720, 100}, {0.5f, 0.5f}),
                                  "Your name / 你的名字", "", 52, hint, TextAnchor::MiddleLeft);
        auto* field = root->GetNode()->AddComponent<InputField>();
        field->m_TextComponent = text;
        field->m_Placeholder = placeholder;
        field->m_CharacterLimit = 16;
    }

    void BuildScrollView(Node* canvasNode) {
        auto* root = Rect(canvasNode, "Scroll View", {0, -1690}, {960, 280});
        Image(root, "demo_panel", Color{1, 1, 1, 0.55f});
        auto* viewport = Filling(root->GetNode(), "Viewport");
        Image(viewport, "", Color{1, 1, 1, 0});
        auto* content = Rect(viewport->GetNode(), "Content", {}, {0, 0}, {0, 1});
        // Stretched over the viewport's width and held at its top edge by the pivot, so a growing
        // content extends downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto* grid = content->GetNode()->AddComponent<GridLayoutGroup>();
        // The 960 units less 20 of padding at each side leave 920. Five cells and four gaps take 5
        // x 150 + 4 x 40 = 910, so the 15 items make three rows.
        grid->SetCellSize({150, 150});
        grid->m_Spacing = {40, 40};
        grid->m_Padding = {20, 20, 20, 20};
        auto* fitter = content->GetNode()->AddComponent<ContentSizeFitter>();
        // The content starts with a height of 0 and takes the grid's: 20 + 3 x 150 + 2 x 40 + 20 =
        // 570 units. The viewport shows 280, which leaves 290 to scroll.
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 15; ++i) {
            // The grid decides where the cell goes, so the position stays empty.
            auto* cell = Rect(content->GetNode(), "Item " + std::to_string(i), {}, {150, 150});
            Image(cell, "demo_cell", kPalette[i % 5]);
            cell->GetNode()->AddComponent<Button>();
            Label(Filling(cell->GetNode(), "Number"), std::to_string(i + 1), "English", 64, kWhite);
        }
        auto* scroll = root->GetNode()->AddComponent<ScrollRect>();
        scroll->m_Content = content;
        scroll->m_Viewport = viewport;
        // The content is exactly as wide as the viewport, so there is nothing to scroll sideways.
        scroll->m_Horizontal = false;
    }
};

}  // namespace

void BuildUiDemo(Scene& scene) {
    DemoBuilder builder{scene};
    builder.World();
    builder.Canvas();
    Log::Info("Demo: interface demo scene built");
}

}  // namespace qv
