// The interface drawn headless: anchored images, Chinese and English texts, a slider's fill and
// an opened drop-down, read back as pixels at known places; missing fonts and invalid UTF-8.
//
// The screen is 540 x 960, so one screen pixel is two canvas units of the 1080 x 1920 reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "harness/LogCapture.h"
#include "harness/TestHarness.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/uirender/FontLibrary.h"
#include "platform/uirender/GeneratedSprites.h"
#include "platform/uirender/GlyphCache.h"
#include "platform/uirender/TextRenderer.h"

namespace qv::test {
namespace {

// Builds small interface scenes, lets the harness draw them and compares the pixels read back with
// the colours expected at known places. A scene is put together through Rect, Image and Label of
// UiScreen; Draw then steps frames and refills the shot that Pixel and the counting helpers read,
// so a query answers for the last Draw and not for later changes of the scene. Screen tests give
// up early where no renderer can be had. The glyph cache and text measuring tests work without a
// screen.
constexpr int kW = 540, kH = 960;
// Expected wherever nothing was drawn. It is taken from the render service's own constant, so the
// tests follow a change of that colour.
const Color32 kSky = Color32::From(RenderService::kScreenColor);
// What a label without a colour of its own must look like. It is written out rather than taken
// from Text::kDefaultColor, so a changed default shows up as failing tests.
const Color32 kNavy{0x2B, 0x2D, 0x42, 255};
const Color32 kWhite{255, 255, 255, 255};

// Compares channel by channel, alpha included, with the tolerance inclusive: at 4, a channel of
// 200 matches 196 to 204. One channel out of range is enough for a mismatch.
bool Near(Color32 a, Color32 b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

/// Screen pixels of a rectangle (x0, y0, x1, y1 exclusive), bottom-left origin.
struct PixelBox {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && y >= y0 && x < x1 && y < y1; }
};

// One test's harness, canvas and last picture. The nodes are created in the scene of `h`, so the
// pointers handed out are meant for use while this object lives.
class UiScreen {
public:
    // The outcome of enabling rendering is only recorded here; the test body has to decide on
    // skipping, through REQUIRE_RENDERING.
    UiScreen() : h(Options()) {
        rendering = h.EnableRendering() != nullptr;
        canvasNode = h.GetScene().CreateNode("Canvas");
        canvasNode->AddComponent<CanvasScaler>();
        canvasNode->AddComponent<Canvas>();
    }
    /// A rectangle given in SCREEN pixels: anchored at `anchor`, pivot there too.
    RectTransform* Rect(Node* parent, const std::string& name, Vec2 screenPos, Vec2 screenSize,
                        Vec2 anchor = {0, 0}) {
        // A null parent means the canvas itself, so positions then count from the window's edges.
        Node* n = h.GetScene().CreateNode(name, parent ? parent : canvasNode);
        auto* rt = n->AddComponent<RectTransform>();
        // With both anchors in one point the size delta is the whole size, and with the pivot
        // there too the position is the distance between matching corners. Anchor {1, 1} with
        // position {-20, -30} puts the top right corner 20 pixels left of and 30 below the
        // parent's.
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        // Pixels become canvas units here: 100 x 50 is set as 200 x 100.
        rt->SetSizeDelta(screenSize * 2.0f);
        rt->SetAnchoredPosition(screenPos * 2.0f);
        return rt;
    }
    UiImage* Image(RectTransform* rt, Color color, const std::string& sprite = "") {
        auto* image = rt->GetNode()->AddComponent<UiImage>();
        if (!sprite.empty()) image->SetSprite(sprite);
        image->SetColor(color);
        return image;
    }
    // Takes the font size in screen pixels as well, so 48 is set as 96 canvas units. The text is
    // centred; a test that needs another alignment sets it afterwards.
    Text* Label(RectTransform* rt, const std::string& text, const std::string& font, int screenSize,
                Color color = Text::kDefaultColor) {
        auto* t = rt->GetNode()->AddComponent<Text>();
        t->SetText(text);
        t->SetFont(font);
        t->SetFontSize(screenSize * 2);
        t->SetColor(color);
        t->SetAlignment(TextAnchor::MiddleCenter);
        return t;
    }
    // Reads the whole window after the last of the frames. The current renderer is used without a
    // check, so `rendering` must have been tested before.
    void Draw(int frames = 1) {
        h.StepFrames(frames);
        shot = Renderer::Current()->ReadPixels({0, 0, kW, kH});
    }
    // The picture is addressed from its top row and the tests from the bottom: y = 480 reads row
    // 960 - 1 - 480 = 479.
    Color32 Pixel(int x, int y) const { return shot.AtTop(x, kH - 1 - y); }
    /// Pixels inside `box` that are not `background`.
    int CountOtherThan(const PixelBox& box, Color32 background) const {
        // The tolerance of 8 is wider than Near's default, so slight deviations from the
        // background do not count as ink, while the blended edges of glyphs mostly do.
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) n += Near(Pixel(x, y), background, 8) ? 0 : 1;
        return n;
    }
    /// Pixels inside `outer` but outside `inner` that are not `background`.
    int CountOutside(const PixelBox& outer, const PixelBox& inner, Color32 background) const {
        int n = 0;
        for (int y = outer.y0; y < outer.y1; ++y)
            for (int x = outer.x0; x < outer.x1; ++x)
                if (!inner.Contains(x, y)) n += Near(Pixel(x, y), background, 8) ? 0 : 1;
        return n;
    }
    /// Whether a pixel of `box` is `color` (a glyph's fully covered middle).
    bool HasPixelOf(const PixelBox& box, Color32 color, int tolerance = 12) const {
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (Near(Pixel(x, y), color, tolerance)) return true;
        return false;
    }

    TestHarness h;
    bool rendering = false;
    Node* canvasNode = nullptr;
    // Qualified because inside this class the plain name Image means the member function above.
    qv::Image shot;

private:
    // Static, since it runs in the initialiser of `h`, before any member exists. The window size
    // must stay kW x kH, which the pixel arithmetic relies on.
    static LaunchOptions Options() {
        LaunchOptions o;
        o.windowWidth = kW;
        o.windowHeight = kH;
        return o;
    }
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would run on.
#define REQUIRE_RENDERING(s) \
    if (!(s).rendering) GTEST_SKIP() << "no headless renderer on this machine"

TEST(UiScreenTest, AnchoredImagesLandAtTheirCorners) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    const struct {
        Vec2 anchor;
        Vec2 position;
        Color32 color;
        // Worked out from anchor, position and the common size of 100 x 50. For {1, 1} the right
        // edge is 540 - 20 = 520 and the top 960 - 30 = 930, which gives 420, 880 as the lower
        // left corner; the centred box starts at 270 - 50 = 220 and 480 - 25 = 455.
        PixelBox expected;
    } cases[] = {
        {{0, 0}, {20, 30}, {255, 0, 0, 255}, {20, 30, 120, 80}},
        {{1, 1}, {-20, -30}, {0, 0, 255, 255}, {420, 880, 520, 930}},
        {{0.5f, 0.5f}, {0, 0}, {0, 200, 0, 255}, {220, 455, 320, 505}},
        {{1, 0}, {0, 0}, {255, 255, 0, 255}, {440, 0, 540, 50}},
    };
    for (const auto& c : cases) s.Image(s.Rect(nullptr, "Box", c.position, {100, 50}, c.anchor), c.color.ToColor());
    s.Draw();
    for (const auto& c : cases) {
        const auto& e = c.expected;
        EXPECT_TRUE(Near(s.Pixel(e.x0 + 1, e.y0 + 1), c.color)) << "inside, near the corner " << e.x0 << "," << e.y0;
        // The far edges are exclusive, so x1 - 1 is the last column and x1 - 2 lies one pixel
        // inside, like the near corner's sample.
        EXPECT_TRUE(Near(s.Pixel(e.x1 - 2, e.y1 - 2), c.color)) << "inside, far corner " << e.x0 << "," << e.y0;
        // A box flush with the left or top edge of the window has no sky there to sample.
        if (e.x0 > 0) {
            EXPECT_TRUE(Near(s.Pixel(e.x0 - 2, e.y0 + 5), kSky)) << "left of " << e.x0 << "," << e.y0;
        }
        if (e.y1 < kH) {
            EXPECT_TRUE(Near(s.Pixel(e.x0 + 5, e.y1 + 1), kSky)) << "above " << e.x0 << "," << e.y0;
        }
    }
}

TEST(UiScreenTest, TextsDrawTheirGlyphsInsideTheirRectangleInTheirColour) {
    const struct {
        const char* text;
        const char* font;
    } cases[] = {{"Hello", "English"}, {"你好", "Chinese"}, {"Block 积木", ""}};
    // A new screen for each text, so that no glyphs of the previous case are counted.
    for (const auto& c : cases) {
        UiScreen s;
        REQUIRE_RENDERING(s);
        // White panel 400 x 200 at (70, 380); the text's rectangle 300 x 80 in its middle.
        s.Image(s.Rect(nullptr, "Panel", {70, 380}, {400, 200}), {1, 1, 1, 1});
        s.Label(s.Rect(nullptr, "Label", {120, 440}, {300, 80}), c.text, c.font, 48);
        s.Draw();
        const PixelBox text{120, 440, 420, 520}, panel{70, 380, 470, 580};
        EXPECT_GT(s.CountOtherThan(text, kWhite), 200) << c.text << ": glyph pixels inside";
        // Exactly zero is possible because the panel's edges fall on whole pixels and leave no
        // blended rim.
        EXPECT_EQ(s.CountOutside(panel, text, kWhite), 0) << c.text << ": nothing outside";
        EXPECT_TRUE(s.HasPixelOf(text, kNavy)) << c.text << ": the glyphs are navy";
        // The counter-check: even with a tolerance of 60 no red may be found, so the navy match
        // above does not come from a search that accepts anything.
        EXPECT_FALSE(s.HasPixelOf(text, {255, 0, 0, 255}, 60)) << c.text;
    }
}

TEST(UiScreenTest, TheSliderFillCoversItsValue) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    auto* root = s.Rect(nullptr, "Slider", {70, 460}, {400, 40});
    s.Image(root, {0.5f, 0.5f, 0.5f, 1});
    auto* fill = s.Rect(root->GetNode(), "Fill", {}, {});
    // Replaces the point anchors and the empty size that Rect gave, so the fill starts out as
    // large as the slider.
    fill->FillParent();
    s.Image(fill, {0, 0.8f, 0.7f, 1});
    auto* slider = root->GetNode()->AddComponent<Slider>();
    slider->m_FillRect = fill;
    slider->SetValue(0.25f);
    s.Draw();
    const Color32 teal = Color32::From({0, 0.8f, 0.7f, 1}), grey = Color32::From({0.5f, 0.5f, 0.5f, 1});
    // The slider spans x = 70 to 470, so a quarter of its 400 pixels ends at 170. The samples at
    // 165 and 175 enclose that edge by 5 pixels, at half the slider's height.
    EXPECT_TRUE(Near(s.Pixel(75, 480), teal));
    EXPECT_TRUE(Near(s.Pixel(165, 480), teal)) << "just below a quarter";
    EXPECT_TRUE(Near(s.Pixel(175, 480), grey)) << "just past a quarter";
    EXPECT_TRUE(Near(s.Pixel(460, 480), grey));
}

TEST(UiScreenTest, ATapOpensTheDropDownAndShowsItsOptions) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    // A 300 x 60 drop-down at (120, 600); its list hangs below it, items 50 high.
    auto* root = s.Rect(nullptr, "Dropdown", {120, 600}, {300, 60});
    s.Image(root, {1, 1, 1, 1});
    auto* caption = s.Label(s.Rect(root->GetNode(), "Label", {10, 5}, {280, 50}), "", "", 28);
    auto* tmpl = s.Rect(root->GetNode(), "Template", {}, {0, 150});
    // Stretched across the parent's width, the size delta's x of 0 means exactly as wide as the
    // drop-down. With the pivot at its top and the anchor at the parent's bottom, the template
    // reaches from y = 600 down to 450.
    tmpl->SetAnchors({0, 0}, {1, 0});
    tmpl->SetPivot({0.5f, 1});
    s.Image(tmpl, {1, 1, 1, 1});
    auto* content = s.Rect(tmpl->GetNode(), "Content", {}, {0, 150}, {0, 1});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // The item's centre lies 25 pixels below the content's top, and at a height of 50 it fills the
    // first row from there. The pivot is moved to the centre below to make that hold.
    auto* item = s.Rect(content->GetNode(), "Item", {0, -25}, {0, 50}, {0, 1});
    item->SetAnchors({0, 1}, {1, 1});
    item->SetPivot({0.5f, 0.5f});
    s.Image(item, {1, 1, 1, 1});
    auto* itemText = s.Label(s.Rect(item->GetNode(), "Item Label", {}, {280, 50}, {0.5f, 0.5f}), "", "", 28);
    auto* dropdown = root->GetNode()->AddComponent<Dropdown>();
    dropdown->m_CaptionText = caption;
    dropdown->m_ItemText = itemText;
    dropdown->m_Template = tmpl;
    dropdown->AddOptions(std::vector<std::string>{"Red", "绿色", "Blue"});
    s.Draw();
    const PixelBox below{120, 440, 420, 595};
    // The template was built without being hidden by the test, so this also shows that the
    // drop-down put it out of sight before the frame was drawn.
    EXPECT_EQ(s.CountOtherThan(below, kSky), 0) << "closed: nothing below it";

    // The middle of the closed drop-down: 120 + 300 / 2 and 600 + 60 / 2.
    s.h.Tap(270, 630);
    // The rows below mean nothing without an open list, so the test stops here if the tap did not
    // work.
    ASSERT_TRUE(dropdown->IsExpanded());
    s.Draw();
    for (int i = 0; i < 3; ++i) {
        // Row 1 has its top at 550 and is searched from 505 to 545, keeping 5 pixels clear of its
        // neighbours.
        const int top = 600 - 50 * i;
        const PixelBox row{125, top - 45, 415, top - 5};
        EXPECT_TRUE(s.HasPixelOf(row, kNavy)) << "option " << i << " is written in its row";
    }
    // In the third row, which spans 450 to 500, and left of its label, which starts at x = 130, so
    // no glyph can lie on this pixel.
    EXPECT_TRUE(Near(s.Pixel(122, 455), kWhite)) << "the list's background";
}

TEST(UiScreenTest, AMissingFontIsLoggedOnceAndTheDefaultFontDraws) {
    LogCapture log;
    UiScreen s;
    REQUIRE_RENDERING(s);
    s.Label(s.Rect(nullptr, "Label", {120, 440}, {300, 80}), "Hello", "NoSuchFont.ttf", 48);
    // Three frames, so that a message repeated with every drawing would be counted more than once.
    s.Draw(3);
    EXPECT_EQ(log.Count("no font named 'NoSuchFont.ttf'"), 1);
    EXPECT_TRUE(s.HasPixelOf({120, 440, 420, 520}, kNavy));
}

TEST(UiScreenTest, WithNoFontAtAllTextsDrawAsBoxes) {
    LogCapture log;
    // Set before the screen exists, so that its texts meet the unusable files from the first frame
    // on.
    FontLibrary::Instance().SetBuiltInFile(FontLibrary::kEnglish, "/nonexistent/English.ttf");
    FontLibrary::Instance().SetBuiltInFile(FontLibrary::kChinese, "/nonexistent/Chinese.ttc");
    {
        UiScreen s;
        // A plain condition instead of REQUIRE_RENDERING: the macro would return from the test and
        // pass over the two calls at the end that take the overrides back.
        if (s.rendering) {
            s.Label(s.Rect(nullptr, "Label", {120, 440}, {300, 80}), "Hi 你", "", 48);
            s.Draw(3);
            EXPECT_EQ(log.Count("no font can be opened"), 1);
            EXPECT_GT(s.CountOtherThan({120, 440, 420, 520}, kSky), 50) << "boxes drawn";
            EXPECT_TRUE(s.HasPixelOf({120, 440, 420, 520}, kNavy));
        }
    }
    // The library instance is shared by the tests of this process; left as they were, the
    // nonexistent files would be used by the texts of later tests too.
    FontLibrary::Instance().SetBuiltInFile(FontLibrary::kEnglish, {});
    FontLibrary::Instance().SetBuiltInFile(FontLibrary::kChinese, {});
}

// The first atlas page is small (one screen's Latin texts); the glyphs past it go to full-size
// pages, and every glyph lies inside its own page, whichever size it has.
TEST(GlyphCacheTest, TheFirstPageIsSmallAndLaterPagesAreFullSize) {
    GlyphCache cache;
    int placed = 0;
    // Four sizes of the 94 characters from '!' to '~' make 376 requests, meant to overflow the
    // small first page.
    for (int size : {24, 48, 72, 96}) {
        FontFace* face = FontLibrary::Instance().Get(FontLibrary::kEnglish, size);
        if (!face) GTEST_SKIP() << "no English font on this machine";
        for (char32_t c = U'!'; c <= U'~'; ++c) {
            const CachedGlyph& glyph = cache.Get(*face, c);
            // A negative page means that the glyph has no place in the atlas, so there is no
            // rectangle to check.
            if (glyph.page < 0) continue;
            ++placed;
            const float side = static_cast<float>(cache.PageSize(glyph.page));
            EXPECT_GE(glyph.atlasRect.x, 0);
            EXPECT_GE(glyph.atlasRect.y, 0);
            EXPECT_LE(glyph.atlasRect.x + glyph.atlasRect.width, side) << "size " << size;
            EXPECT_LE(glyph.atlasRect.y + glyph.atlasRect.height, side) << "size " << size;
        }
    }
    // Keeps the loop from passing with nearly everything left out: more than 300 of the 376 glyphs
    // must have been placed.
    EXPECT_GT(placed, 300);
    // Fatal, because page 1 is read further down.
    ASSERT_GE(cache.PageCount(), 2);
    EXPECT_EQ(cache.PageSize(0), GlyphCache::kFirstPageSize);
    for (int page = 1; page < cache.PageCount(); ++page) EXPECT_EQ(cache.PageSize(page), GlyphCache::kPageSize);
    EXPECT_EQ(cache.Page(0)->Width(), GlyphCache::kFirstPageSize);
    EXPECT_EQ(cache.Page(1)->Width(), GlyphCache::kPageSize);

    // A glyph too large for the small page starts a full-size one.
    GlyphCache large;
    FontFace* huge = FontLibrary::Instance().Get(FontLibrary::kEnglish, 400);
    ASSERT_TRUE(huge);
    const CachedGlyph& w = large.Get(*huge, U'W');
    ASSERT_GE(w.page, 0);
    // Checks the test's own premise. Should the first page grow until this W fits, the test fails
    // here instead of proving nothing.
    ASSERT_TRUE(w.atlasRect.width >= GlyphCache::kFirstPageSize || w.atlasRect.height >= GlyphCache::kFirstPageSize);
    EXPECT_EQ(large.PageSize(w.page), GlyphCache::kPageSize);
}

TEST(UiScreenTest, InvalidUtf8IsLoggedOnceAndDrawsAPlaceholder) {
    LogCapture log;
    UiScreen s;
    REQUIRE_RENDERING(s);
    s.Image(s.Rect(nullptr, "Panel", {70, 380}, {400, 200}), {1, 1, 1, 1});
    // The bytes FF and FE cannot occur in valid UTF-8 at all, so no decoder may read them as a
    // character.
    s.Label(s.Rect(nullptr, "Label", {120, 440}, {300, 80}), "\xff\xfe", "", 48);
    s.Draw(3);
    int lines = 0;
    // Looks for the mention of UTF-8 alone, so the rest of the message may be reworded.
    for (const auto& l : log.Lines()) lines += l.message.find("UTF-8") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_GT(s.CountOtherThan({120, 440, 420, 520}, kWhite), 50) << "a placeholder per bad sequence";
}

TEST(UiScreenTest, TheCaretDrawsBeforeItsCodePoint) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    s.Image(s.Rect(nullptr, "Panel", {70, 380}, {400, 200}), {1, 1, 1, 1});
    auto* text = s.Label(s.Rect(nullptr, "Field", {120, 440}, {300, 80}), "", "", 40);
    // Label centres its text, which would put the caret of an empty field in the middle, far from
    // the strip searched below.
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetCaret(0);
    s.Draw();
    // The strip runs from 2 pixels before the field's edge at x = 120 to 6 after it, so the bar
    // may lie on either side of the edge. The emptiness check starts at 130, clear of the bar.
    EXPECT_TRUE(s.HasPixelOf({118, 440, 126, 520}, kNavy)) << "a bar at the left edge of an empty field";
    EXPECT_EQ(s.CountOtherThan({130, 440, 420, 520}, kWhite), 0) << "and nothing else";
}

TEST(UiScreenTest, AContentSizeFitterGrowsALabelWithItsWrappedText) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    auto* rt = s.Rect(nullptr, "Label", {120, 440}, {200, 30});
    auto* text = s.Label(rt, "one two three four five six seven eight", "English", 24);
    auto* fitter = rt->GetNode()->AddComponent<ContentSizeFitter>();
    // Just the vertical fit is switched on, which is why the width must still be 200 x 2 = 400
    // canvas units at the end.
    fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    s.Draw(2);
    const auto preferred = text->PreferredSize();
    ASSERT_TRUE(preferred.has_value());
    // The label started at 30 x 2 = 60 units high, so passing 144 needs both wrapping and a fitter
    // that applied it.
    EXPECT_GT(rt->GetRect().height, 3 * 48.0f) << "several lines of 48 canvas units";
    EXPECT_NEAR(rt->GetRect().height, preferred->y, 1.0f);
    EXPECT_NEAR(rt->GetRect().width, 400, 1e-3) << "the width is left alone";
}

TEST(UiScreenTest, ATextGrowingInDrawsFromTheGlyphsOfTheSizeItHeldStill) {
    UiScreen s;
    REQUIRE_RENDERING(s);
    auto* rt = s.Rect(nullptr, "Label", {170, 440}, {200, 80});
    s.Label(rt, "Build 42", "English", 30, Color{0, 0, 0, 1});
    Node* node = rt->GetNode();
    // Holds the label at its largest: at 1.5 it spans 300 x 120 pixels from (170, 440), up to
    // (470, 560).
    const PixelBox area{60, 380, 480, 580};
    s.Draw(2);
    // A reference to the renderer's own cache, so later calls of GlyphCount see what the frames in
    // between added.
    const auto& glyphs = TextRenderer::Instance().Glyphs();
    const int settled = glyphs.GlyphCount();
    const int inkAtRest = s.CountOtherThan(area, kSky);
    ASSERT_GT(inkAtRest, 0);
    // A dialog growing in: a new size every frame, none of them drawn afresh, yet drawn larger.
    int inkLargest = 0;
    for (float scale : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f}) {
        node->SetLocalScale({scale, scale, 1});
        s.Draw();
        EXPECT_EQ(glyphs.GlyphCount(), settled) << "no glyphs of the in-between size " << scale;
        // Overwritten on purpose: the scales rise, so the last round leaves the ink at 1.5, which
        // the comparisons below need.
        inkLargest = s.CountOtherThan(area, kSky);
    }
    // At scale 1.5 the covered area grows about 2.25 times; asking for 1.5 times leaves room for
    // blended edges.
    EXPECT_GT(inkLargest, inkAtRest * 3 / 2) << "the text is drawn at its growing size, from the glyphs it had";
    // Held still at its new size, the text is drawn from its own glyphs again.
    s.Draw(2);
    EXPECT_GT(glyphs.GlyphCount(), settled);
    // Fresh glyphs have other edges than enlarged ones, so the ink may differ by a fifth but no
    // more.
    EXPECT_NEAR(s.CountOtherThan(area, kSky), inkLargest, inkLargest / 5);
}

TEST(UiScreenTest, MeasuresTexts) {
    auto& text = TextRenderer::Instance();
    const Vec2 one = text.Measure("Build", "English", 48);
    const Vec2 two = text.Measure("Build\nBuild", "English", 48);
    EXPECT_GT(one.x, 48);
    // Exact equality holds because both lines are the same word and the width is that of the
    // widest line.
    EXPECT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.5f);
    // Six full-width characters at size 48 need about 288 units, so a limit of 150 forces at least
    // two lines.
    const Vec2 wrapped = text.Measure("搭积木盖房子", "Chinese", 48, 150);
    EXPECT_LE(wrapped.x, 150);
    EXPECT_GT(wrapped.y, text.Measure("搭", "Chinese", 48).y * 1.5f) << "wrapped onto more lines";
}

}  // namespace
}  // namespace qv::test
