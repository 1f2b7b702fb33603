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
