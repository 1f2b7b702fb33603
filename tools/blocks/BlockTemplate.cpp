/*
 * Builds the JSON node tree for one block from its catalogue shape. BuildTemplate puts the rigid
 * body on the root and hangs two children below it, the solid block and the copy, both showing the
 * same body sprite. The small helpers each return one component or node, and ordered_json keeps
 * the keys in the order they are added, so equal input gives equal text.
 */
#include "BlockTemplate.h"

#include <algorithm>
#include <cmath>

namespace blocks {
namespace {

using json = nlohmann::ordered_json;

/// Four decimals: enough below a pixel, and the files stay readable.
double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

json Sprite(const std::string& sprite, int order) {
    return {{"type", "SpriteRenderer"}, {"m_Sprite", sprite}, {"m_SortingOrder", order}};
}

// The glint sits one step above the sprite it covers: 11 over the body at 10, 21 over the copy at
// 20. Space between the two base orders keeps the body's glint under the copy.
json MarkNode(const BlockShape& b, int order) {
    return {{"name", "Mark"}, {"layer", 9}, {"components", json::array({Sprite(MarkSpriteName(b), order + 1)})}};
}

json SolidCollider(const BlockShape& b) {
    json c;
    if (b.isBox) {
        c = {{"type", "BoxCollider2D"}, {"m_Size", {Round(b.width), Round(b.height)}}};
    } else {
        // Starts as an explicit array so that each push adds one [x, y] pair.
        json points = json::array();
        for (const Point& p : b.outline) points.push_back({Round(p.x), Round(p.y)});
        c = {{"type", "PolygonCollider2D"}, {"m_Points", points}};
    }
    c["m_Density"] = b.density;
    c["m_Friction"] = b.friction;
    c["m_Bounciness"] = b.bounciness;
    return c;
}

// Padding counts on both sides, then the minimum applies to each side alone. A 2 x 0.3 plank gives
// 2.2 wide, and 0.5 high raised to 0.7.
json Finger(const BlockShape& b) {
    const double w = std::max(b.width + 2 * kFingerPadding, kFingerMinSide);
    const double h = std::max(b.height + 2 * kFingerPadding, kFingerMinSide);
    json box = {{"type", "BoxCollider2D"}, {"m_IsTrigger", true}, {"m_Size", {Round(w), Round(h)}}};
    return {{"name", "Finger"}, {"tag", "Move"}, {"layer", 10}, {"components", json::array({box})}};
}

}  // namespace

std::string BodySpriteName(const BlockShape& b) { return "block_" + b.name; }
std::string MarkSpriteName(const BlockShape& b) { return "block_" + b.name + "_mark"; }

nlohmann::ordered_json BuildTemplate(const BlockShape& b, const BodySettings& body) {
    json blockNode = {{"name", "Block"},
                      {"tag", "Block"},
                      {"layer", 9},
                      {"position", {0, 0, 1}},
                      {"components", json::array({SolidCollider(b), Sprite(BodySpriteName(b), kBodyOrder)})}};
    json moveNode = {{"name", "Move"}, {"layer", 9}, {"components", json::array({Sprite(BodySpriteName(b), kCopyOrder)})}};
    json moveChildren = json::array();
    if (b.mark) {
        blockNode["children"] = json::array({MarkNode(b, kBodyOrder)});
        moveChildren.push_back(MarkNode(b, kCopyOrder));
    }
    moveChildren.push_back(Finger(b));
    moveNode["children"] = moveChildren;
    json rigidbody = {{"type", "Rigidbody2D"},
                      {"m_UseAutoMass", true},
                      {"m_LinearDrag", body.linearDrag},
                      {"m_AngularDrag", body.angularDrag}};
    return {{"name", b.name},
            {"tag", "Move"},
            {"layer", 9},
            {"components", json::array({rigidbody})},
            {"children", json::array({blockNode, moveNode})}};
}

}  // namespace blocks
