// Render components in templates: their settings read from JSON, copied on instantiation and
// written back; a tile setting of a game component.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "harness/LogCapture.h"
#include "platform/render/Grid.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace qv::test {
namespace {

/// A game component holding a tile, as a field controller does.
class TileHolder : public Component {
public:
    TilePtr m_Tile;
};

class RenderComponentsTest : public ::testing::Test {
protected:
    // Component types must be registered before a template naming them is loaded. The sprite
    // library is shared by the whole process, so it is emptied first and then holds only "block".
    void SetUp() override {
        RegisterRenderComponents();
        ComponentRegistry::Instance().Register<TileHolder>("TileHolder", "Component",
                                                           {Field("m_Tile", &TileHolder::m_Tile)});
        SpriteLibrary::Clear();
        SpriteLibrary::Register("block", SolidSprite(100, 50, kWhite));
    }
    void TearDown() override { SpriteLibrary::Clear(); }
    TestHarness h;
};

// Colours appear both as number arrays and as hex strings, so both spellings are read. The order
// of the children matters: the round-trip test finds Drawer by its index 1.
constexpr const char* kField = R"({
  "name": "Field",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "m_OrthographicSize": 9.6, "m_Depth": -1,
                     "m_Rect": [0, 0, 1, 0.5], "m_BackgroundColor": "#7CC8F8", "m_CullingMask": 511}]},
    {"name": "Drawer",
     "components": [{"type": "SpriteRenderer", "m_Sprite": "block", "m_Color": [1, 0, 0, 0.5],
                     "m_DrawMode": 1, "m_Size": [10.8, 1.5], "m_SortingOrder": 4, "m_FlipX": true}]},
    {"name": "Grid", "components": [{"type": "Grid", "m_CellSize": [0.5, 0.5, 0]}],
     "children": [{"name": "Ground", "components": [{"type": "Tilemap", "m_Color": "#FFFFFF80",
                                                     "m_SortingOrder": -2}]}]},
    {"name": "Controller",
     "components": [{"type": "TileHolder", "m_Tile": {"name": "wall", "sprite": "block", "collider": 0}}]}
  ]})";

TEST_F(RenderComponentsTest, TemplateSettingsReachTheComponentsOfAnInstance) {
    LogCapture log;
    auto templ = LoadTemplate(kField, "field.json");
    ASSERT_TRUE(templ);
    Node* field = h.GetScene().Instantiate(*templ);
    // The streamed message is evaluated only when the check fails, so front() is not reached while
    // the log is empty.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().message;

    auto* camera = field->Find("Main Camera")->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.6f);
    EXPECT_EQ(camera->Rect(), (RectF{0, 0, 1, 0.5f}));
    EXPECT_EQ(camera->m_CullingMask, 511);
    EXPECT_EQ(Camera::Main(), camera);

    auto* drawer = field->Find("Drawer")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(drawer);
    // Compares pointers: the name must resolve to the library's own sprite and not to a second
    // one.
    EXPECT_EQ(drawer->GetSprite(), SpriteLibrary::Find("block").get());
    EXPECT_EQ(drawer->SortingOrder(), 4);
    EXPECT_TRUE(drawer->m_FlipX);
    // The width comes from m_Size; the 100-pixel sprite would be 1 unit wide by itself.
    EXPECT_FLOAT_EQ(drawer->DrawnSize().x, 10.8f);
    EXPECT_FLOAT_EQ(drawer->GetColor().a, 0.5f);
    const Bounds bounds = drawer->WorldBounds();
    EXPECT_NEAR(bounds.size.x, 10.8f, 1e-4f);
    EXPECT_NEAR(bounds.size.y, 1.5f, 1e-4f);

    auto* tilemap = field->Find("Grid/Ground")->GetComponent<Tilemap>();
    ASSERT_TRUE(tilemap);
    // Ground has no Grid of its own, so the 0.5 is found on its parent node.
    EXPECT_FLOAT_EQ(tilemap->CellSize().x, 0.5f);
    EXPECT_EQ(tilemap->SortingOrder(), -2);

    auto* holder = field->Find("Controller")->GetComponent<TileHolder>();
    ASSERT_TRUE(holder && holder->m_Tile);
    EXPECT_EQ(holder->m_Tile->name, "wall");
    EXPECT_EQ(holder->m_Tile->colliderType, TileColliderType::None);
    EXPECT_EQ(holder->m_Tile->sprite.Get(), SpriteLibrary::Find("block").get());
    EXPECT_TRUE(ComponentRegistry::Instance().IsSubclassOf("Tilemap", "WorldDrawable"));
}

// Compares the first written JSON with the second, not with kField, so the writer may spell a
// value differently from the source as long as it reads back to the same thing.
TEST_F(RenderComponentsTest, WrittenJsonReadsBackTheSame) {
    auto templ = LoadTemplate(kField, "field.json");
    ASSERT_TRUE(templ);
    const auto json = TemplateToJson(*templ);
    auto again = LoadTemplate(json.dump(), "again.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(TemplateToJson(*again), json);
    // A field dropped by the writer would be missing from both texts and still compare equal, so
    // one value is checked directly.
    EXPECT_EQ(json["children"][1]["components"][0]["m_Sprite"], "block");
}

TEST_F(RenderComponentsTest, BadSettingsAreLeftOutWithALogLine) {
    LogCapture log;
    // Each component has one bad value: a number in place of a sprite name, three numbers where a
    // rectangle needs four, and a collider outside 0 and 1.
    auto templ = LoadTemplate(R"({"name": "Bad", "components": [
        {"type": "SpriteRenderer", "m_Sprite": 7},
        {"type": "Camera", "m_Rect": [0, 0, 1]},
        {"type": "TileHolder", "m_Tile": {"collider": 5}}]})", "bad.json");
    // A bad field costs only itself: the template still loads with its components.
    ASSERT_TRUE(templ);
    EXPECT_EQ(log.Count("expected a sprite name"), 1);
    EXPECT_EQ(log.Count("expected an array of 4 to 4 numbers"), 1);
    EXPECT_EQ(log.Count("collider: expected 0 or 1"), 1);
    EXPECT_FALSE(templ->GetComponent<SpriteRenderer>()->m_Sprite.IsSet());
    // The rejected rectangle leaves the default full viewport, with none of its three numbers
    // applied.
    EXPECT_EQ(templ->GetComponent<Camera>()->Rect(), (RectF{0, 0, 1, 1}));
}

}  // namespace
}  // namespace qv::test
