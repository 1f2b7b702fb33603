#pragma once
// Area: one sensor cell of a building's outline in the level field. The outline template
// ("line_<id>") lays a grid of them on the ground; `valid` is true for the cells the finished
// building covers and false for the ring of cells around it. A cell knows whether the body of
// a placed block overlaps it; the level mode counts covered cells inside and outside the figure
// to judge the result.
//
// Its collider (a box, added when the node has none) is made a trigger at creation. Only
// bodies of landed blocks count: their collider's node is tagged "Block"; a falling block is
// tagged "Drop" and is not counted until it lands.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/Component.h"

namespace qv {

class Area : public Component, public ITriggerHandler2D {
public:
    /// The tag that marks a landed block's body.
    static constexpr const char* kBlockTag = "Block";
    /// The tag a cell gives its node.
    static constexpr const char* kAreaTag = "Area";

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    Ref<BoxCollider2D> box;
    /// A landed block's body overlaps the cell.
    bool block = false;
    /// The cell belongs to the figure.
    bool valid = true;
};

}  // namespace qv
