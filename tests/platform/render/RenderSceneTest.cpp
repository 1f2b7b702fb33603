// Headless pictures of small scenes, checked pixel by pixel at known places, on the OpenGL
// off-screen path and on the software fallback alike.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/render/Grid.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Tilemap.h"

namespace qv::test {
namespace {

// 200 x 200 pixels, camera orthographic size 1 at the origin: 100 pixels per unit and the world
// origin at pixel (100, 100).
class RenderSceneTest : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use the renderer
    // without checking for it.
    void SetUp() override {
        ASSERT_TRUE(scene.Ready());
        // The check is not fatal: the pictures are still compared, but a fallback to software
        // cannot pass unnoticed as an OpenGL run.
        if (!GetParam()) {
            EXPECT_FALSE(Renderer::Current()->IsSoftware()) << "no OpenGL off-screen path";
        }
    }
    // The parameter picks the renderer: true asks for the software one.
    RenderScene scene{200, 200, GetParam()};
};

TEST_P(RenderSceneTest, RotatedSpriteCoversItsTurnedRectangle) {
    scene.AddCamera();
    // Turned, it covers x 82 to 118 and y 70 to 130. Pixel (100, 125) lies only in the turned
    // shape and (125, 100) only in the unturned one, so a lost rotation fails both checks.
    scene.AddSprite(SolidSprite(60, 36), {0, 0, 0}, {1, 0, 0, 1}, 90);  // now 36 wide, 60 high
    // Pivot at the bottom-left corner, turned 45 degrees: a diamond standing on (150, 50).
    scene.AddSprite(SolidSprite(40, 40, kWhite, {0, 0}), {0.5f, -0.5f, 0}, {0, 0, 1, 1}, 45);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(100, 125), kRed));    // above the unturned sprite
    EXPECT_TRUE(NearColor(scene.Pixel(100, 75), kRed));
    EXPECT_TRUE(NearColor(scene.Pixel(125, 100), kBlack));  // beside it: only unturned would be
    EXPECT_TRUE(NearColor(scene.Pixel(150, 78), kBlue));    // the diamond's middle
    // The 40-pixel square has a diagonal of about 56.6, so the diamond reaches up to about y 106.
    // At y 55 it is only about 10 pixels wide, which leaves x 170 outside.
    EXPECT_TRUE(NearColor(scene.Pixel(150, 100), kBlue));
    EXPECT_TRUE(NearColor(scene.Pixel(170, 55), kBlack));   // inside the unturned square only
}

TEST_P(RenderSceneTest, ColourAndAlphaTintBlendOverTheBackground) {
    scene.AddCamera(1, Color::FromBytes(0, 0, 255));
    // The texture is white, so the tint alone gives the colour, and its alpha of 0.5 sets the
    // blend.
    scene.AddSprite(SolidSprite(40, 40), {-0.6f, 0.6f, 0}, {0, 1, 0, 0.5f});
    scene.AddSprite(SolidSprite(40, 40, {255, 255, 255, 128}), {0.6f, 0.6f, 0}, {1, 0, 0, 1});
    scene.Step();
    // Half of 255 green lies over half of 255 blue, while the alpha of the picture stays 255.
    EXPECT_TRUE(NearColor(scene.Pixel(40, 160), {0, 128, 127, 255}));  // half green over blue
    EXPECT_TRUE(NearColor(scene.Pixel(160, 160), {128, 0, 127, 255})); // texture's own alpha
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kBlue));
}

TEST_P(RenderSceneTest, TexturesAreUprightAndFlipsMirrorThem) {
    // Top half white, bottom half green, left column of the bottom half red.
    auto texture = SolidTexture(40, 40, kGreen);
    // Row 0 is the bottom of the texture, so rows 20 to 39 are the top half.
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 40; ++x) texture->SetPixel(x, y, kWhite);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) texture->SetPixel(x, y, kRed);
    // SolidTexture has already applied its plain fill, so the texture is applied again after the
    // last SetPixel.
    texture->Apply();
    // The four renderers share this one sprite, so a flip has to stay with its renderer and leave
    // the texture alone.
    auto sprite = Sprite::Create(texture);
    scene.AddCamera();
    scene.AddSprite(sprite, {-0.5f, 0.5f, 0});                   // centred on (50, 150)
    scene.AddSprite(sprite, {0.5f, 0.5f, 0})->m_FlipX = true;   // (150, 150)
    scene.AddSprite(sprite, {-0.5f, -0.5f, 0})->m_FlipY = true; // (50, 50)
    auto* scaled = scene.AddSprite(sprite, {0.5f, -0.5f, 0});   // (150, 50), mirrored by scale
    // A negative scale reverses the winding of the corners, and the sprite must still be drawn.
    scaled->GetNode()->SetLocalScale({-1, 1, 1});
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(50, 160), kWhite));
    EXPECT_TRUE(NearColor(scene.Pixel(55, 140), kGreen));
    EXPECT_TRUE(NearColor(scene.Pixel(34, 140), kRed));
    // The sprite spans x 130 to 170, and its 10-pixel red column moves from the left edge to 160
    // to 170.
    EXPECT_TRUE(NearColor(scene.Pixel(166, 140), kRed));   // flipX: red column on the right
    EXPECT_TRUE(NearColor(scene.Pixel(134, 140), kGreen));
    EXPECT_TRUE(NearColor(scene.Pixel(50, 40), kWhite));   // flipY: white at the bottom
    // The red part was at the bottom left; flipped in y only, it is at the top left, x 30 to 40
    // and y 50 to 70.
    EXPECT_TRUE(NearColor(scene.Pixel(34, 60), kRed));
    EXPECT_TRUE(NearColor(scene.Pixel(166, 40), kRed));    // scale -1: like flipX
}

TEST_P(RenderSceneTest, SortingOrderFirstThenFartherZFirst) {
    scene.AddCamera();
    // Red is created before green, so creation order alone would leave green on top.
    scene.AddSprite(SolidSprite(40, 40), {-0.5f, 0, 0}, {1, 0, 0, 1})->SetSortingOrder(1);
    scene.AddSprite(SolidSprite(40, 40), {-0.5f, 0, 0}, {0, 1, 0, 1})->SetSortingOrder(0);
    scene.AddSprite(SolidSprite(40, 40), {0.5f, 0, 0}, {0, 0, 1, 1});
    // The camera is at z -10, so this one is 15 away and blue 10. Though created last, it is drawn
    // first and covered by blue.
    scene.AddSprite(SolidSprite(40, 40), {0.5f, 0, 5}, {1, 1, 0, 1});  // farther: drawn first
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(50, 100), kRed));
    EXPECT_TRUE(NearColor(scene.Pixel(150, 100), kBlue));
}

TEST_P(RenderSceneTest, HiddenSpritesAreNotDrawnAndVisibilityIsReported) {
    scene.AddCamera();
    auto* shown = scene.AddSprite(SolidSprite(40, 40), {-0.5f, 0, 0}, {1, 0, 0, 1});
    auto* disabled = scene.AddSprite(SolidSprite(40, 40), {0.5f, 0, 0}, {1, 0, 0, 1});
    // World x 5 falls on pixel 600, far outside the 200-pixel screen.
    auto* offScreen = scene.AddSprite(SolidSprite(40, 40), {5, 0, 0}, {1, 0, 0, 1});
    disabled->SetEnabled(false);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(150, 100), kBlack));
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FALSE(disabled->IsVisible());
    // Enabled and active, yet not visible: the flag tells whether the sprite was in view, not
    // whether it is switched on.
    EXPECT_FALSE(offScreen->IsVisible());
    shown->GetNode()->SetActive(false);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(50, 100), kBlack));
}

TEST_P(RenderSceneTest, TilemapDrawsTilesAtTheirCells) {
    scene.AddCamera();
    Node* gridNode = scene.GetScene().CreateNode("Grid");
    // A cell of 0.4 units is 40 pixels, the size of the tile sprites, so tiles fill their cells
    // exactly.
    gridNode->AddComponent<Grid>()->SetCellSize({0.4f, 0.4f, 0});
    auto* tilemap = scene.GetScene().CreateNode("Ground", gridNode)->AddComponent<Tilemap>();
    auto solid = Tile::Make(SolidSprite(40, 40, kGreen), "ground");
    auto decor = Tile::Make(SolidSprite(40, 40, kYellow), "decor", TileColliderType::None);
    tilemap->SetTile({0, 0}, solid);
    tilemap->SetTile({1, 0}, solid);
    tilemap->SetTile({-1, -1}, solid);
    tilemap->SetTile({-2, 1}, decor);
    // Read after the tiles are set, so that only the clearing can account for the rise.
    const uint64_t revision = tilemap->Revision();
    tilemap->ClearTile({1, 0});
    EXPECT_GT(tilemap->Revision(), revision);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(120, 120), kGreen));   // cell (0, 0): [100, 140) squared
    EXPECT_TRUE(NearColor(scene.Pixel(160, 120), kBlack));   // cleared
    EXPECT_TRUE(NearColor(scene.Pixel(80, 80), kGreen));     // cell (-1, -1)
    // Cell (-2, 1) spans x 20 to 60 and y 140 to 180, so this is its middle.
    EXPECT_TRUE(NearColor(scene.Pixel(40, 160), kYellow));   // cell (-2, 1)
    // The decor tile has no collider and (1, 0) was cleared, so neither is listed. The cells come
    // sorted, not in the order they were set: (-1, -1) was set after (0, 0).
    EXPECT_EQ(tilemap->SolidCells(), (std::vector<CellPos>{{-1, -1, 0}, {0, 0, 0}}));
    // Cells round down: -0.1 / 0.4 is -0.25 and gives -1, where cutting off the fraction would
    // give 0.
    EXPECT_EQ(tilemap->WorldToCell({0.5f, -0.1f, 0}), (CellPos{1, -1, 0}));
    const Vec3 center = tilemap->GetCellCenterWorld({-1, -1});
    // The centre is half a cell in from the lower corner: (-1 + 0.5) x 0.4 = -0.2.
    EXPECT_FLOAT_EQ(center.x, -0.2f);
    EXPECT_FLOAT_EQ(center.y, -0.2f);
}

TEST_P(RenderSceneTest, CameraRendersIntoARenderTextureOnDemandToo) {
    Camera* screenCamera = scene.AddCamera();
    Camera* capture = scene.AddCamera(0.25f, Color::FromBytes(0, 255, 0));  // 0.5 units on 50 px
    auto target = RenderTexture::Create(50, 50);
    // With a target set, the green background goes to the texture and not to the screen, which the
    // black pixel at (5, 5) confirms.
    capture->SetTargetTexture(target);
    auto* sprite = scene.AddSprite(SolidSprite(20, 20), {0, 0, 0}, {1, 0, 0, 1});
    scene.Step();
    // The sprite covers 15 to 35 on both axes of the 50-pixel target, so 25 is inside and 40 is
    // outside.
    EXPECT_TRUE(NearColor(scene.Pixel(25, 25, target.get()), kRed));    // 20 units-px -> 20 px
    EXPECT_TRUE(NearColor(scene.Pixel(40, 25, target.get()), kGreen));
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kRed));                 // the screen as usual
    EXPECT_TRUE(NearColor(scene.Pixel(5, 5), kBlack));
    sprite->SetColor({0, 0, 1, 1});
    // Draws at once, without a frame step: the texture shows the new colour while the screen still
    // holds the red of the last frame.
    capture->Render();
    EXPECT_TRUE(NearColor(scene.Pixel(25, 25, target.get()), kBlue));
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kRed)) << "the screen is untouched";
    // The render texture can be drawn like a texture.
    screenCamera->AddDrawer(0, [&](Renderer& r, const Camera&) {
        // Drawn at its own size in the corner, so target and screen pixels coincide. The callback
        // holds the target by reference and runs inside Step, so the texture must live until the
        // last step.
        r.DrawTexture(*target, {.dest = {0, 0, 50, 50}});
    });
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(25, 25), kBlue));
    EXPECT_TRUE(NearColor(scene.Pixel(45, 25), kGreen));
}

TEST_P(RenderSceneTest, ViewportRectangleLimitsACamera) {
    // Clears bit 3 of the mask, so this camera leaves out the layer the sprite is put on below.
    scene.AddCamera()->m_CullingMask = ~(1 << 3);
    Camera* right = scene.AddCamera(1, Color::FromBytes(255, 0, 0));
    right->SetRect({0.5f, 0, 0.5f, 1});
    // The higher depth draws later. Drawn first, the right half would be covered by the background
    // of the full-screen camera.
    right->SetDepth(1);
    auto* sprite = scene.AddSprite(SolidSprite(20, 20), {0, 0, 0}, {0, 0, 1, 1});
    sprite->GetNode()->SetLayer(3);
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(50, 150), kBlack));
    EXPECT_TRUE(NearColor(scene.Pixel(110, 150), kRed));
    // The right camera covers x 100 to 200, so the world origin lies at its middle, x 150, and not
    // at x 100.
    EXPECT_TRUE(NearColor(scene.Pixel(150, 100), kBlue));  // the right camera's centre
    // Unmasked, the first camera would draw the sprite from x 90 to 110, and this pixel would be
    // blue.
    EXPECT_TRUE(NearColor(scene.Pixel(95, 100), kBlack)) << "the left camera's mask leaves layer 3 out";
}

TEST_P(RenderSceneTest, OverlaysDrawAfterCamerasInOrderAndClip) {
    scene.AddCamera();
    Renderer& r = *Renderer::Current();
    // Added first but with the higher order, so it must end up over the green square where the two
    // overlap.
    r.AddOverlay(2, [](Renderer& rr) { rr.FillRect({0, 0, 50, 50}, {0, 0, 1, 1}); });
    const int green = r.AddOverlay(1, [](Renderer& rr) { rr.FillRect({0, 0, 100, 100}, {0, 1, 0, 1}); });
    r.AddOverlay(3, [](Renderer& rr) {
        rr.PushClipRect({150, 150, 20, 20});
        // Fills the whole screen, but the clip leaves only x and y 150 to 170. The checks at (145,
        // 160) and (160, 172) lie just outside two of its edges.
        rr.FillRect({0, 0, 200, 200}, {1, 1, 1, 1});
        rr.PopClipRect();
    });
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(25, 25), kBlue));
    EXPECT_TRUE(NearColor(scene.Pixel(75, 75), kGreen));
    EXPECT_TRUE(NearColor(scene.Pixel(160, 160), kWhite));
    EXPECT_TRUE(NearColor(scene.Pixel(145, 160), kBlack));
    EXPECT_TRUE(NearColor(scene.Pixel(160, 172), kBlack));
    r.RemoveOverlay(green);
    scene.Step();
    // Only the green overlay covered this pixel, so black shows that it is gone.
    EXPECT_TRUE(NearColor(scene.Pixel(75, 75), kBlack));
}

TEST_P(RenderSceneTest, GeometryDrawsTexturedAndColouredTriangles) {
    scene.AddCamera();
    // Quarters: red at the bottom-left, blue at the top-right, white elsewhere.
    auto texture = SolidTexture(16, 16, kWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            texture->SetPixel(x, y, kRed);
            texture->SetPixel(x + 8, y + 8, kBlue);
        }
    texture->Apply();
    Renderer::Current()->AddOverlay(0, [&](Renderer& r) {
        const Vertex tri[3] = {{{10, 10}, kYellow, {}}, {{60, 10}, kYellow, {}}, {{10, 60}, kYellow, {}}};
        // Without a texture the vertex colours are drawn as they are. The slanted edge runs along
        // x + y = 70, so (20, 20) is inside and (50, 50) outside.
        r.DrawGeometry(nullptr, tri);
        // A quad over the whole texture: red at its bottom-left, blue at its top-right.
        const Vertex quad[4] = {{{100, 100}, kWhite, {0, 0}}, {{200, 100}, kWhite, {1, 0}},
                                {{200, 200}, kWhite, {1, 1}}, {{100, 200}, kWhite, {0, 1}}};
        // Two triangles share the diagonal from corner 0 to corner 2.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // White vertices leave the texture's colours unchanged. The 16 texels stretch over 100
        // pixels, so the quarters meet at (150, 150).
        r.DrawGeometry(texture.get(), quad, indices);
    });
    scene.Step();
    EXPECT_TRUE(NearColor(scene.Pixel(20, 20), kYellow));
    EXPECT_TRUE(NearColor(scene.Pixel(50, 50), kBlack));
    EXPECT_TRUE(NearColor(scene.Pixel(110, 110), kRed));
    EXPECT_TRUE(NearColor(scene.Pixel(190, 190), kBlue));
}

TEST_P(RenderSceneTest, RectangleCaptureAtTheEndOfTheFrameSeesOverlays) {
    scene.AddCamera();
    scene.AddSprite(SolidSprite(20, 20), {0, 0, 0}, {1, 0, 0, 1});
    Renderer::Current()->AddOverlay(0, [](Renderer& r) { r.FillRect({90, 90, 5, 5}, {0, 0, 1, 1}); });
    std::shared_ptr<Texture> captured;
    // The request only registers the callback, which fills in the picture during the next Step;
    // hence it comes before the step, and the pointer is checked after it.
    ASSERT_TRUE(ScreenCapture::CaptureRectAtEndOfFrame({85, 85, 30, 30}, [&](auto t) { captured = t; }));
    scene.Step();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->Width(), 30);
    EXPECT_EQ(captured->Height(), 30);
    EXPECT_TRUE(NearColor(captured->GetPixel(2, 2), kBlack));
    // Captured pixels count from the corner at (85, 85): (7, 7) is screen pixel (92, 92), inside
    // the overlay at 90 to 95. The sprite ends at 110, so (27, 27), which is 112, is background.
    EXPECT_TRUE(NearColor(captured->GetPixel(7, 7), kBlue));
    EXPECT_TRUE(NearColor(captured->GetPixel(15, 15), kRed));
    EXPECT_TRUE(NearColor(captured->GetPixel(27, 27), kBlack));
    // Reading past the screen's edge gives transparent black there.
    auto edge = ScreenCapture::CaptureRect({190, 190, 20, 20});
    // Position 5 is screen pixel 195 and still on the screen; 15 would be 205, beyond its 200
    // pixels.
    EXPECT_TRUE(NearColor(edge->GetPixel(5, 5), kBlack));
    EXPECT_TRUE(NearColor(edge->GetPixel(15, 15), {0, 0, 0, 0}));
}

// Headless runs nobody watches skip the drawing of frames nothing reads; a read of the screen
// (a screenshot at the end of the frame) or a capture asked for beforehand still sees the frame
// as it stands, and the run's last frame can be drawn after the loop.
TEST_P(RenderSceneTest, DrawingOnlyWhenReadSkipsUnreadFramesAndDrawsThoseRead) {
    auto* service = scene.GetScene().GetService<RenderService>();
    ASSERT_NE(service, nullptr);
    service->DrawOnlyWhenRead(true);
    scene.AddCamera();
    SpriteRenderer* sprite = scene.AddSprite(SolidSprite(20, 20), {0, 0, 0}, {1, 0, 0, 1});
    // The counts below are relative to this, so frames drawn during setup do not matter.
    const uint64_t before = service->FramesRendered();
    scene.Step(5);
    EXPECT_EQ(service->FramesRendered(), before) << "no frame was read, none was drawn";

    sprite->SetColor({0, 1, 0, 1});
    scene.Step();
    // Pixel reads through the renderer, and that read makes the skipped frame be drawn, with the
    // colour set before the step.
    EXPECT_TRUE(NearColor(scene.Pixel(100, 100), kGreen)) << "reading the screen draws the skipped frame";
    EXPECT_EQ(service->FramesRendered(), before + 1);
    EXPECT_TRUE(NearColor(scene.Pixel(101, 101), kGreen));
    EXPECT_EQ(service->FramesRendered(), before + 1) << "a second read of the same frame draws nothing more";

    std::shared_ptr<Texture> captured;
    // A third colour tells this frame from the red and green ones before it.
    sprite->SetColor({0, 0, 1, 1});
    ASSERT_TRUE(ScreenCapture::CaptureRectAtEndOfFrame({95, 95, 10, 10}, [&](auto t) { captured = t; }));
    scene.Step();
    ASSERT_TRUE(captured);
    EXPECT_TRUE(NearColor(captured->GetPixel(5, 5), kBlue)) << "a capture asked for before the frame draws it";
    EXPECT_EQ(service->FramesRendered(), before + 2);

    scene.Step();
    // Nothing read the frame just stepped, so it is still undrawn and this call draws it; the
    // second call finds nothing left to do.
    service->DrawIfSkipped();
    EXPECT_EQ(service->FramesRendered(), before + 3) << "the last frame of a run is drawn on request";
    service->DrawIfSkipped();
    EXPECT_EQ(service->FramesRendered(), before + 3);

    service->DrawOnlyWhenRead(false);
    scene.Step(2);
    // The five are one read, one capture, one draw on request and these two steps.
    EXPECT_EQ(service->FramesRendered(), before + 5) << "switched off, every frame is drawn again";
}

TEST_P(RenderSceneTest, MissingSpriteShowsThePlaceholderLoggedOnce) {
    LogCapture log;
    SpriteLibrary::Clear();
    scene.AddCamera(1, Color::FromBytes(0, 0, 255));
    auto* sprite = scene.AddSprite(nullptr, {0, 0, 0});
    // The library was emptied above, so the lookup cannot succeed. Five frames are then stepped to
    // show that the log line is not repeated for each of them.
    sprite->SetSpriteName("no_such_sprite");
    scene.Step(5);
    EXPECT_EQ(log.Count("no sprite named 'no_such_sprite'"), 1);
    // The 64-pixel checker centred at (100, 100): magenta and black squares of 8 pixels.
    EXPECT_TRUE(NearColor(scene.Pixel(72, 72), kBlack));
    // The checker spans 68 to 132, so x 72 is in its first square and x 80 in the second. The blue
    // background keeps its black squares apart from empty screen.
    EXPECT_TRUE(NearColor(scene.Pixel(80, 72), {255, 0, 255, 255}));
    EXPECT_TRUE(NearColor(scene.Pixel(140, 100), kBlue));
}

TEST_P(RenderSceneTest, TextureTooLargeForTheGpuDrawsThePlaceholderLoggedOnce) {
    const int limit = Renderer::Current()->MaxTextureSize();
    // A limit of 0 means none, and then no texture is too large to draw.
    if (limit == 0) GTEST_SKIP() << "this renderer has no size limit";
    LogCapture log;
    scene.AddCamera(1, Color::FromBytes(0, 0, 255));
    // One texel over the limit in width and only one high, which keeps the texture small in
    // memory.
    auto* sprite = scene.AddSprite(Sprite::Create(Texture::Create(limit + 1, 1)), {0, 0, 0});
    sprite->m_DrawMode = SpriteDrawMode::Sliced;  // drawn 100 x 100 pixels
    sprite->SetSize({1, 1});
    scene.Step(3);
    EXPECT_EQ(log.Count("cannot be drawn"), 1);
    // The sprite covers 50 to 150, so this area lies 5 pixels inside its edges and holds 8100
    // pixels. An even checker gives about 4050 of each colour, and the bound of 3000 leaves room
    // for blended edges between squares.
    const Image drawn = Renderer::Current()->ReadPixels({55, 55, 90, 90});
    int magenta = 0, black = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const Color32 c = drawn.AtTop(x, y);
            magenta += NearColor(c, {255, 0, 255, 255}) ? 1 : 0;
            black += NearColor(c, kBlack) ? 1 : 0;
        }
    EXPECT_GT(magenta, 3000);
    EXPECT_GT(black, 3000);
}

// Each test runs twice, and the value is what the fixture hands to RenderScene as its software
// flag.
INSTANTIATE_TEST_SUITE_P(Backends, RenderSceneTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "OpenGl"; });

}  // namespace
}  // namespace qv::test
