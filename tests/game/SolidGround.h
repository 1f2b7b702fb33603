#pragma once
// The ground of the headless block scenes: a static box 40 units wide whose top is at y = 0,
// tagged "Ground" as the game's ground tiles are.

#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace qv::test {

inline Node* AddSolidGround(Scene& scene) {
    Node* ground = scene.CreateNode("Ground");
    ground->SetTag("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    return ground;
}

}  // namespace qv::test
