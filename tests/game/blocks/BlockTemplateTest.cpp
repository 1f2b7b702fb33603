// The common block templates as the block generator writes them: every one loads without a
// log line and has the node layout, tags, layers and draw order the block code relies on;
// colliders follow the drawn sprites; every block fits its tray slot.
#include <algorithm>
#include <cmath>

#include "BlockTestKit.h"
#include "harness/LogCapture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace qv::test {
namespace {

// Runs its checks once per catalogue name: the test parameter is a block's name, and Block() turns
// it back into the catalogue entry. Each check loads a fresh template tree, and the shape and tray
// checks also load the sprite, so nothing carries over from one test to the next. Collider points
// and drawn pixels are both reduced to a Box in template units, at 100 pixels to a unit, which
// makes them comparable edge by edge. The tray check passes the sprite's size to TrayRule and
// applies the result to the finger box.
class BlockTemplateTest : public ::testing::TestWithParam<std::string> {
protected:
    // FindBlock returns null for an unknown name; the parameters come from BlockNames(), which
    // reads the same catalogue, so the lookup finds its entry.
    const CatalogueBlock& Block() const { return *FindBlock(GetParam()); }
};

// Starts inside out, so the first Add sets both corners. A box that was given no point keeps a
// hugely negative Size().
struct Box {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void Add(Vec2 p) { lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)}; }
    Vec2 Size() const { return hi - lo; }
};

/// The collider's shape in its node's space.
Box ColliderBox(Node& blockNode) {
    // The node's own position and scale are left out. A node with neither collider type gives the
    // inside-out box, which then matches no drawn edge.
    Box box;
    if (auto* b = blockNode.GetComponent<BoxCollider2D>()) {
        box.Add(b->Offset() - b->Size() * 0.5f);
        box.Add(b->Offset() + b->Size() * 0.5f);
    } else if (auto* p = blockNode.GetComponent<PolygonCollider2D>()) {
        for (Vec2 v : p->Points()) box.Add(v + p->Offset());
    }
    return box;
}

/// The drawn part of a sprite (alpha at least half), in units with the pivot at the centre.
Box DrawnBox(const Texture& t) {
    Box box;
    const auto pixels = t.GetPixels32();
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (pixels[static_cast<size_t>(y * t.Width() + x)].a >= 128) {
                // Both corners of the pixel are added, or the box would end one pixel short on the
                // high sides. For a 300 pixel wide sprite, x = 0 gives -1.5 and x = 299 gives 1.5
                // through the second Add. Row 0 gets the lowest y.
                box.Add({(x - t.Width() * 0.5f) / 100.0f, (y - t.Height() * 0.5f) / 100.0f});
                box.Add({(x + 1 - t.Width() * 0.5f) / 100.0f, (y + 1 - t.Height() * 0.5f) / 100.0f});
            }
    return box;
}

TEST(BlockCatalogueTest, HoldsAFullSetIncludingSquare2) {
    const auto names = BlockNames();
    // Catalogue() returns an empty list when its file can't be parsed, and the per-block tests
    // would then have no names to run on; the lower bound makes that a failure.
    EXPECT_GE(names.size(), 15u);
    EXPECT_LE(names.size(), 25u);
    EXPECT_NE(std::find(names.begin(), names.end(), "square2"), names.end()) << "the level-only cube";
    for (const auto& b : Catalogue()) EXPECT_GE(b.outline.size(), 3u) << b.name;
}

TEST_P(BlockTemplateTest, LoadsWithoutALogLine) {
    // Must exist before the load, so that lines logged during it are caught.
    LogCapture logs;
    auto root = LoadBlockTemplate(GetParam());
    ASSERT_TRUE(root) << TemplatePath(GetParam());
    for (const auto& line : logs.Lines()) ADD_FAILURE() << line.message;
    EXPECT_EQ(root->Name(), GetParam());
}

TEST_P(BlockTemplateTest, HasTheBlockLayout) {
    auto root = LoadBlockTemplate(GetParam());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Tag(), "Move") << "a new block waits in the tray";
    ASSERT_TRUE(root->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(root->GetComponent<Rigidbody2D>()->UseAutoMass()) << "mass follows the size";

    Node* body = root->Find("Block");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Tag(), "Block");
    EXPECT_EQ(body->Layer(), 9);
    EXPECT_FLOAT_EQ(body->LocalPosition().z, 1);
    auto* solid = body->GetComponent<Collider2D>();
    ASSERT_TRUE(solid);
    EXPECT_FALSE(solid->IsTrigger());
    // A catalogue entry without a kind reads as "polygon", so it must have no box collider here.
    EXPECT_EQ(body->GetComponent<BoxCollider2D>() != nullptr, Block().kind == "rect") << "boxes for rectangles";
    EXPECT_GT(solid->Friction(), 0.5f) << "blocks must not slide off gentle slopes";
    EXPECT_LT(solid->Bounciness(), 0.1f);

    Node* copy = root->Find("Move");
    Node* finger = root->Find("Move/Finger");
    ASSERT_TRUE(copy && finger);
    auto* touch = finger->GetComponent<Collider2D>();
    ASSERT_TRUE(touch);
    EXPECT_TRUE(touch->IsTrigger());
    EXPECT_EQ(finger->Tag(), "Move");
    EXPECT_EQ(finger->Layer(), 10);

    auto* bodySprite = body->GetComponent<SpriteRenderer>();
    auto* copySprite = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(bodySprite && copySprite);
    EXPECT_EQ(bodySprite->m_Sprite.name, "block_" + GetParam());
    EXPECT_EQ(copySprite->m_Sprite.name, "block_" + GetParam());
    // The placed body and the dragged copy are drawn separately, so each needs its own glint,
    // sorted against its own sprite.
    for (Node* face : {body, copy}) {
        Node* mark = face->Find("Mark");
        EXPECT_EQ(mark != nullptr, Block().mark) << face->Name();
        if (!mark) continue;
        EXPECT_EQ(mark->Layer(), 9);
        auto* glint = mark->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(glint);
        EXPECT_EQ(glint->m_Sprite.name, "block_" + GetParam() + "_mark");
        EXPECT_GT(glint->SortingOrder(), face->GetComponent<SpriteRenderer>()->SortingOrder()) << "glint over its sprite";
    }
    EXPECT_GT(copySprite->SortingOrder(), bodySprite->SortingOrder()) << "the dragged copy over placed blocks";
}

TEST_P(BlockTemplateTest, ColliderFollowsTheDrawnSprite) {
    auto root = LoadBlockTemplate(GetParam());
    ASSERT_TRUE(root);
    const Box shape = ColliderBox(*root->Find("Block"));
    auto sprite = Texture::LoadFile(SpritePath("block_" + GetParam()));
    ASSERT_FALSE(sprite->IsPlaceholder());
    EXPECT_NEAR(sprite->Width(), Block().size.x * 100, 0.5f);
    EXPECT_NEAR(sprite->Height(), Block().size.y * 100, 0.5f);
    const Box drawn = DrawnBox(*sprite);
    const Vec2 size = shape.Size();
    // Each edge is compared by itself, so a collider of the right size that is shifted still
    // fails. The tolerance grows with the block: 0.09 units for one 3 units wide.
    for (auto [a, b, extent] : {std::tuple{shape.lo.x, drawn.lo.x, size.x}, {shape.hi.x, drawn.hi.x, size.x},
                                {shape.lo.y, drawn.lo.y, size.y}, {shape.hi.y, drawn.hi.y, size.y}})
        EXPECT_NEAR(a, b, 0.03f * extent) << "collider and sprite disagree by more than 3 %";
    if (Block().mark) {
        auto glint = Texture::LoadFile(SpritePath("block_" + GetParam() + "_mark"));
        ASSERT_FALSE(glint->IsPlaceholder());
        EXPECT_EQ(glint->Width(), sprite->Width()) << "the glint lies over the body";
        EXPECT_EQ(glint->Height(), sprite->Height());
        const Box g = DrawnBox(*glint);
        // A fully transparent glint leaves the inside-out box, which would pass the containment
        // check below; this check is what rejects it.
        EXPECT_GT(g.Size().x, 0) << "a glint is drawn";
        EXPECT_TRUE(g.lo.x >= drawn.lo.x && g.hi.x <= drawn.hi.x && g.lo.y >= drawn.lo.y && g.hi.y <= drawn.hi.y);
    }
}

/// The tray rule: the copy's sprite shrinks to fit a 1.5 x 1.5 box, and the touch area is then
/// stretched to at least 1.5 x 1.2.
struct TrayFit {
    float drawerScale;
    Vec2 boxScale;
};
// Never enlarges the sprite, and both sides must be above zero because they become divisors. A 2 x
// 3 sprite gets min(0.75, 0.5) = 0.5 and is drawn 1 x 1.5; its width is short of 1.5, so the box
// is stretched by 1.5 across and 1 upwards.
TrayFit TrayRule(Vec2 sprite) {
    const float w = sprite.x, h = sprite.y;
    float s = 1;
    if (w > 1.5f && h > 1.5f) s = std::min(1.5f / w, 1.5f / h);
    else if (w > 1.5f) s = 1.5f / w;
    else if (h > 1.5f) s = 1.5f / h;
    const float sw = w * s, sh = h * s;
    Vec2 box{1, 1};
    if (sh < 1.2f && sw < 1.5f) box = {1.5f / sw, 1.2f / sh};
    else if (sw < 1.5f) box = {1.5f / sw, 1};
    else if (sh < 1.2f) box = {1, 1.2f / sh};
    return {s, box};
}

TEST(BlockTrayRuleTest, WorkedExample) {
    // Just the width is over 1.5, so the scale is 1.5 / 3 = 0.5 and the sprite is drawn 1.5 x 0.5.
    // The width is then enough, and the height needs 1.2 / 0.5 = 2.4.
    const TrayFit fit = TrayRule({3, 1});
    EXPECT_FLOAT_EQ(fit.drawerScale, 0.5f);
    EXPECT_FLOAT_EQ(fit.boxScale.x, 1);
    EXPECT_FLOAT_EQ(fit.boxScale.y, 2.4f);
}

TEST_P(BlockTemplateTest, FitsItsTraySlot) {
    auto root = LoadBlockTemplate(GetParam());
    ASSERT_TRUE(root);
    auto sprite = Texture::LoadFile(SpritePath("block_" + GetParam()));
    const Vec2 size{sprite->Width() / 100.0f, sprite->Height() / 100.0f};
    const TrayFit fit = TrayRule(size);
    EXPECT_LE(size.x * fit.drawerScale, 1.5f + 1e-4f);
    EXPECT_LE(size.y * fit.drawerScale, 1.5f + 1e-4f);
    // The touch area in the tray: the finger box, scaled with the block and then stretched.
    auto* finger = root->Find("Move/Finger")->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(finger) << "the touch area is a box";
    // The stretch was worked out from the sprite, not from the finger box, so the minimum holds if
    // the finger box covers the sprite. A 3.2 x 1.2 finger on a 3 x 1 block gives 1.6 x 1.44.
    const Vec2 touch{finger->Size().x * fit.drawerScale * fit.boxScale.x, finger->Size().y * fit.drawerScale * fit.boxScale.y};
    EXPECT_GE(touch.x, 1.5f - 1e-4f);
    EXPECT_GE(touch.y, 1.2f - 1e-4f);
    EXPECT_LT(touch.x, kSlotSpacing) << "touch areas of neighbouring slots would overlap";
    // In the field the touch area is a little larger than the block, and never tiny.
    EXPECT_GE(finger->Size().x, size.x);
    EXPECT_GE(finger->Size().y, size.y);
    // Sizes here are template units; kGameScale turns them into world units, so the shorter side
    // must be at least about 0.68 template units.
    EXPECT_GE(std::min(finger->Size().x, finger->Size().y) * kGameScale, 0.65f) << "big enough for a small finger";
}

// The names become test name suffixes, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(CommonBlocks, BlockTemplateTest, ::testing::ValuesIn(BlockNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::test
