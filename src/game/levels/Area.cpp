#include "game/levels/Area.h"

#include "platform/physics/Collision2D.h"
#include "platform/scene/Node.h"

namespace qv {
namespace {

bool IsLandedBlock(const Collider2D& other) {
    return other.GetNode() && other.GetNode()->CompareTag(Area::kBlockTag);
}

}  // namespace

void Area::Awake() {
    // Tagged so a block's touch area passing over the outline is not taken for an obstacle.
    GetNode()->SetTag(kAreaTag);
    box = GetComponent<BoxCollider2D>();
    if (!box) box = GetNode()->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
}

void Area::OnTriggerEnter2D(Collider2D& other) {
    if (IsLandedBlock(other)) block = true;
}

void Area::OnTriggerStay2D(Collider2D& other) {
    if (IsLandedBlock(other)) block = true;
}

void Area::OnTriggerExit2D(Collider2D& other) {
    if (IsLandedBlock(other)) block = false;
}

}  // namespace qv
