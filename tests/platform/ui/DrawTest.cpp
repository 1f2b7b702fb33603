// What the interface hands to the renderer: image quads (fill, aspect, placeholders), texts,
// meshes, clipping and draw order, and the alpha of canvas groups.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/MeshGraphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiSprites.h"

namespace qv::test {
namespace {

/// Installs a sprite look-up with two sprites for the test's life.
struct FakeSprites {
    // The look-up captures `this`, so the object must not be copied or moved while installed. Any
    // name other than the two known ones gives nullopt, which is how the tests get a missing
    // sprite.
    FakeSprites() {
        SetUiSpriteLookup([this](const std::string& name) -> std::optional<UiSpriteInfo> {
            if (name == "wide") return UiSpriteInfo{&wide, {400, 100}};
            if (name == "tall") return UiSpriteInfo{&tall, {100, 400}};
            return std::nullopt;
        });
    }
    // Replaces the look-up with an empty one, so that no call can reach this object once it is
    // gone.
    ~FakeSprites() { SetUiSpriteLookup({}); }
    // Their addresses serve as sprite handles. The values do not matter; a test compares the
    // pointer to see that the right handle was passed on.
    int wide = 0, tall = 0;
};

// Smallest rectangle around the vertices. It starts from vertex 0, so the mesh must not be empty;
// the caller asserts four vertices first.
Rect MeshBounds(const UiMesh& mesh) {
    Vec2 lo = mesh.vertices[0].position, hi = lo;
    for (auto& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return Rect::MinMax(lo, hi);
}

// Compares with a tolerance, as the expected edges come out of float arithmetic, and adds the
// row's name to a failure.
void ExpectNear(const Rect& a, const Rect& b, const char* name) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << name;
    EXPECT_NEAR(a.y, b.y, 1e-4) << name;
    EXPECT_NEAR(a.width, b.width, 1e-4) << name;
    EXPECT_NEAR(a.height, b.height, 1e-4) << name;
}

// A fill cuts the rectangle and the uv by the same share, so the picture is cropped and not
// squeezed. A quarter from the right of a 200-wide rect is 50 wide, starts at 100 - 50 = 50 and
// has uv from 0.75 to 1.
TEST(ImageMeshTest, FillAndAspectCutTheQuad) {
    using T = UiImage::Type;
    using M = UiImage::FillMethod;
    // Centred on the origin, in line with the pivot of {0.5, 0.5} passed below.
    const Rect r{-100, -50, 200, 100};
    const struct {
        const char* name;
        std::optional<Vec2> sprite;
        // Fits the sprite into the rect and centres it. For 100 x 400 in 200 x 100 the smaller
        // ratio is 100 / 400 = 0.25, giving 25 x 100 from x = -12.5.
        bool aspect;
        T type;
        M method;
        int origin;
        // Meant as a share from 0 to 1; the row with 3 expects the same quad as a full fill.
        float amount;
        Rect bounds, uv;
    } cases[] = {
        {"Simple", {}, false, T::Simple, M::Horizontal, 0, 1, r, {0, 0, 1, 1}},
        {"HalfFromLeft", {}, false, T::Filled, M::Horizontal, 0, 0.5f, {-100, -50, 100, 100}, {0, 0, 0.5f, 1}},
        {"QuarterFromRight", {}, false, T::Filled, M::Horizontal, 1, 0.25f, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {"VerticalFromBottom", {}, false, T::Filled, M::Vertical, 0, 0.3f, {-100, -50, 200, 30}, {0, 0, 1, 0.3f}},
        {"VerticalFromTop", {}, false, T::Filled, M::Vertical, 1, 0.5f, {-100, 0, 200, 50}, {0, 0.5f, 1, 0.5f}},
        {"OverfullClamps", {}, false, T::Filled, M::Horizontal, 0, 3, r, {0, 0, 1, 1}},
        {"TallSpriteKeepsItsShape", Vec2{100, 400}, true, T::Simple, M::Horizontal, 0, 1, {-12.5f, -50, 25, 100}, {0, 0, 1, 1}},
        {"WideSpriteKeepsItsShape", Vec2{800, 100}, true, T::Simple, M::Horizontal, 0, 1, {-100, -12.5f, 200, 25}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        UiMesh mesh;
        BuildImageMesh(r, {0.5f, 0.5f}, c.sprite, c.aspect, c.type, c.method, c.origin, c.amount, {1, 1, 1, 1}, mesh);
        // An ASSERT, because the lines below index vertices 0 and 2.
        ASSERT_EQ(mesh.vertices.size(), 4u) << c.name;
        ExpectNear(MeshBounds(mesh), c.bounds, c.name);
        // Vertices 0 and 2 are opposite corners, lower left and upper right, so the check depends
        // on the order in which the quad is built.
        ExpectNear(Rect::MinMax(mesh.vertices[0].uv, mesh.vertices[2].uv), c.uv, c.name);
    }
    UiMesh empty;
    BuildImageMesh(r, {0.5f, 0.5f}, {}, false, T::Filled, M::Horizontal, 0, 0, {1, 1, 1, 1}, empty);
    EXPECT_TRUE(empty.vertices.empty()) << "nothing for an empty fill";
}

// The rect starts at 10 x 10 and takes the 400 x 100 given by the look-up.
TEST(ImageTest, NativeSizeComesFromTheSprite) {
    // Declared before the scene and therefore destroyed after it, so the look-up stays installed
    // as long as the images live.
    FakeSprites sprites;
    UiScene ui;
    auto* image = MakeRect(ui.scene(), ui.canvasNode, "Icon", {}, {10, 10})->GetNode()->AddComponent<UiImage>();
    image->SetSprite("wide");
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->Size(), (Vec2{400, 100}));
    EXPECT_EQ(image->SpriteHandle(), &sprites.wide);
}

// Draws the same image five times and expects a single log line, so a missing sprite does not fill
// the log with a line per frame.
TEST(ImageTest, AMissingSpriteIsLoggedOnceAndDrawnAsAPlaceholder) {
    FakeSprites sprites;
    LogCapture log;
    UiScene ui;
    auto* image = MakeRect(ui.scene(), ui.canvasNode, "Icon", {}, {100, 100})->GetNode()->AddComponent<UiImage>();
    image->SetSprite("album_none");
    image->SetNativeSize();  // no change without a sprite
    RecordingDrawContext draw;
    for (int i = 0; i < 5; ++i) {
        ui.h.StepFrames(1);
        DrawCanvases(ui.scene(), draw);
    }
    EXPECT_EQ(log.Count("no sprite named 'album_none'"), 1);
    EXPECT_EQ(image->GetRectTransform()->Size(), (Vec2{100, 100}));
    ASSERT_FALSE(draw.meshes.empty());
    // The placeholder is a mesh without a sprite handle, tinted with a fixed colour, so the gap is
    // visible on screen.
    EXPECT_EQ(draw.meshes.back().sprite, nullptr);
    EXPECT_EQ(draw.meshes.back().vertices[0].color, UiImage::kPlaceholderColor);
    // A name that is found clears the missing mark directly, without another draw.
    image->SetSprite("tall");
    EXPECT_FALSE(image->SpriteMissing());
}

// The cleaned text is drawn on all five passes, but the message appears once. Valid text set
// afterwards passes through unchanged and adds no message.
TEST(TextTest, InvalidUtf8IsLoggedOnceAndShownWithAPlaceholder) {
    LogCapture log;
    UiScene ui;
    auto* text = MakeRect(ui.scene(), ui.canvasNode, "Label", {}, {400, 100})->GetNode()->AddComponent<Text>();
    // C3 opens a two-byte sequence, but 28 is a plain "(" and cannot continue it. So C3 alone is
    // replaced by U+FFFD, the bytes EF BF BD, and the bracket is kept.
    text->SetText("Level \xC3\x28 7");
    RecordingDrawContext draw;
    for (int i = 0; i < 5; ++i) DrawCanvases(ui.scene(), draw);
    ASSERT_EQ(draw.texts.size(), 5u);
    EXPECT_EQ(draw.texts[0], "Level \xEF\xBF\xBD( 7");
    EXPECT_EQ(log.Count("not valid UTF-8"), 1);
    text->SetText("长城");
    DrawCanvases(ui.scene(), draw);
    EXPECT_EQ(draw.texts.back(), "长城");
    EXPECT_EQ(log.Count("not valid UTF-8"), 1);
}

// The canvas is laid out for 1080 x 1920, so a 540 x 960 screen halves sizes and positions: font
// size 88 becomes 44 pixels.
TEST(TextTest, HandsItsSettingsOverInScreenPixels) {
    UiScene ui(540, 960);
    auto* text = MakeRect(ui.scene(), ui.canvasNode, "Title", {0, 100}, {800, 120})->GetNode()->AddComponent<Text>();
    text->SetText("Hello\nWorld");
    text->SetFontSize(88);
    text->SetFont("wqy-microhei");
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->m_HorizontalOverflow = Text::HorizontalOverflow::Overflow;
    // The argument is the alpha handed down from outside; it ends up in the alpha of the colour
    // while red stays as it was.
    const UiTextDraw d = text->MakeDraw(0.5f);
    EXPECT_FLOAT_EQ(d.pixelSize, 44) << "half-size screen";
    EXPECT_EQ(d.font, "wqy-microhei");
    EXPECT_EQ(d.alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(d.wrap);
    EXPECT_TRUE(d.clipVertically);
    EXPECT_FLOAT_EQ(d.color.a, 0.5f);
    EXPECT_EQ(d.color.r, Text::kDefaultColor.r);
    // The centre is (540, 960 + 100) in canvas units, (270, 530) on screen. Half of 800 x 120 at
    // half scale is 200 x 30, which gives the corners (70, 500) and (470, 560).
    EXPECT_EQ(d.corners[0], (Vec2{70, 500}));
    EXPECT_EQ(d.corners[2], (Vec2{470, 560}));
}

// Checks the exact order of the draw calls. Nodes go parent first, then children in sibling order,
// and the canvas with sorting order 10 follows after the first one is finished.
TEST(DrawTest, DrawsBackToFrontWithClipsAndGroupAlpha) {
    UiScene ui;
    auto* back = MakeBox(ui.scene(), ui.canvasNode, "Back", {}, {400, 400});
    auto* view = MakeBox(ui.scene(), ui.canvasNode, "View", {}, {200, 200});
    view->GetNode()->AddComponent<RectMask2D>();
    auto* group = view->GetNode()->AddComponent<CanvasGroup>();
    group->m_Alpha = 0.5f;
    MakeBox(ui.scene(), view->GetNode(), "Inside", {}, {100, 100});
    // Its y range is 1410 to 1510, wholly above the clip's 860 to 1060, so it leaves no call in
    // the list.
    MakeBox(ui.scene(), view->GetNode(), "FarOutside", {0, 500}, {100, 100});  // culled
    auto* label = MakeRect(ui.scene(), view->GetNode(), "Label", {}, {100, 50})->GetNode()->AddComponent<Text>();
    label->SetText("Hi");
    Node* other = ui.scene().CreateNode("Top");
    other->AddComponent<Canvas>()->SetSortingOrder(10);
    auto* top = MakeRect(ui.scene(), other, "TopText", {}, {100, 100})->GetNode()->AddComponent<Text>();
    top->SetText("Top");
    back->SetColor({1, 0, 0, 1});

    RecordingDrawContext draw;
    DrawCanvases(ui.scene(), draw);
    // The second mesh, the view's own graphic, comes before "clip": the mask applies to what is
    // below the view, not to the view itself.
    EXPECT_EQ(draw.calls, (std::vector<std::string>{"mesh", "mesh", "clip", "mesh", "text:Hi", "unclip", "text:Top"}));
    // The 200 x 200 view around (540, 960) starts at (440, 860).
    EXPECT_EQ(draw.clips[0], (Rect{440, 860, 200, 200}));
    EXPECT_EQ(draw.meshes[0].vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(draw.meshes[1].vertices[0].color.a, 0.5f) << "the view's own graphic is in its group";
    EXPECT_FLOAT_EQ(draw.meshes[2].vertices[0].color.a, 0.5f);
    // The lower left corner of the 100 x 100 box is 50 below and 50 to the left of the centre.
    EXPECT_EQ(draw.meshes[2].vertices[0].position, (Vec2{490, 910})) << "screen pixels";
}

// First a valid triangle, then a mesh whose indices do not fit its vertices.
TEST(MeshGraphicTest, DrawsItsTrianglesAndRefusesBadOnes) {
    LogCapture log;
    UiScene ui;
    auto* mesh = MakeRect(ui.scene(), ui.canvasNode, "Frame", {}, {200, 200})->GetNode()->AddComponent<MeshGraphic>();
    mesh->SetColor({1, 1, 1, 0.5f});
    mesh->SetMesh({{{-100, -100}, {1, 0, 0, 1}, {}}, {{-100, 100}, {1, 1, 1, 1}, {}}, {{100, 100}, {1, 1, 1, 1}, {}}},
                  {0, 1, 2});
    RecordingDrawContext draw;
    DrawCanvases(ui.scene(), draw);
    ASSERT_EQ(draw.meshes.size(), 1u);
    EXPECT_EQ(draw.meshes[0].indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(draw.meshes[0].vertices[0].position, (Vec2{440, 860}));
    // The vertex colour times the graphic's colour: red with alpha 1 times white with alpha 0.5.
    EXPECT_EQ(draw.meshes[0].vertices[0].color, (Color{1, 0, 0, 0.5f}));
    // Indices 1 and 2 point past the single vertex, so the mesh is refused with one message.
    mesh->SetMesh({{{0, 0}, {}, {}}}, {0, 1, 2});
    EXPECT_EQ(log.Count("not triangles"), 1);
    // Emptied so that the next check sees the second draw alone. It finds nothing, so the earlier
    // triangle is not kept in place of the refused mesh.
    draw.meshes.clear();
    DrawCanvases(ui.scene(), draw);
    EXPECT_TRUE(draw.meshes.empty());
}

}  // namespace
}  // namespace qv::test
