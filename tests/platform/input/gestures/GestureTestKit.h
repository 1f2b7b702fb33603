#pragma once
// Helpers for the gesture tests: a 1080 x 1920 headless screen with the game's camera
// (orthographic size 9.6, so 100 pixels a unit, world origin at the screen's centre), a field
// node carrying the raycaster and both recognisers, touch areas and bodies as physics colliders,
// and a component that records every gesture it receives.

#include <string>
#include <vector>

#include "harness/TestHarness.h"
#include "platform/input/gestures/DragRecognizer.h"
#include "platform/input/gestures/FingerUpDetector.h"
#include "platform/input/gestures/ScreenRaycaster.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"

namespace qv::test {

inline constexpr int kBodyLayer = 9;
inline constexpr int kTouchLayer = 10;
/// The game's mask: layers 0 to 9 are never picked.
inline constexpr uint32_t kIgnoreBelowTouch = 1023;

inline const char* PhaseName(GesturePhase phase) {
    switch (phase) {
        case GesturePhase::Started: return "Started";
        case GesturePhase::Updated: return "Updated";
        case GesturePhase::Ended: return "Ended";
        case GesturePhase::None: break;
    }
    return "None";
}

/// Records gestures as "node.Phase#finger" / "node.FingerUp#finger" into a shared list.
class GestureLog : public Component, public IDragGestureHandler, public IFingerUpHandler {
public:
    std::vector<std::string>* sink = nullptr;
    std::vector<DragGesture> drags;
    std::vector<FingerUpEvent> ups;
    /// Whether the field's recogniser still had the finger's drag when the finger-up came.
    std::vector<bool> dragLiveAtUp;
    DragRecognizer* recognizer = nullptr;

    void OnDrag(const DragGesture& g) override {
        drags.push_back(g);
        Add(std::string(PhaseName(g.phase)) + "#" + std::to_string(g.FingerIndex()));
    }
    void OnFingerUp(const FingerUpEvent& e) override {
        ups.push_back(e);
        dragLiveAtUp.push_back(recognizer && recognizer->IsDragging(e.finger));
        Add("FingerUp#" + std::to_string(e.finger));
    }

private:
    void Add(const std::string& what) {
        if (sink) sink->push_back(GetNode()->Name() + "." + what);
    }
};

class GestureScene {
public:
    static LaunchOptions Screen() {
        LaunchOptions o;
        o.windowWidth = 1080;
        o.windowHeight = 1920;
        return o;
    }

    GestureScene() : h(Screen()) {
        Scene& scene = h.GetScene();
        PhysicsWorld::Of(scene);
        h.GetInput();
        Node* cameraNode = scene.CreateNode("Main Camera");
        cameraNode->SetTag(Camera::kMainCameraTag);
        cameraNode->SetLocalPosition({0, 0, -10});
        cameraNode->AddComponent<Camera>()->SetOrthographicSize(9.6f);
        field = scene.CreateNode("Field");
        raycaster = field->AddComponent<ScreenRaycaster>();
        raycaster->SetIgnoreLayerMask(kIgnoreBelowTouch);
        drag = field->AddComponent<DragRecognizer>();
        fingerUp = field->AddComponent<FingerUpDetector>();
        drag->onGesture = [this](const DragGesture& g) { heard.push_back(g); };
        fingerUp->onFingerUp = [this](const FingerUpEvent& e) { heardUps.push_back(e); };
    }

    /// Screen pixels of a world point.
    static Vec2 ScreenOf(Vec2 world) { return {540 + world.x * 100, 960 + world.y * 100}; }

    /// A block as the game builds one: a node drawn with `sortingOrder` at depth `z`, and under
    /// it a trigger touch area "name" of `size` on `layer` that records its gestures.
    GestureLog* AddTouch(const std::string& name, Vec2 world, Vec2 size = {1, 1}, int layer = kTouchLayer,
                         int sortingOrder = 0, float z = 0) {
        Node* copy = h.GetScene().CreateNode(name + "Copy");
        copy->SetPosition({world.x, world.y, z});
        copy->AddComponent<SpriteRenderer>()->SetSortingOrder(sortingOrder);
        Node* touch = h.GetScene().CreateNode(name, copy);
        touch->SetLayer(layer);
        auto* box = touch->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        auto* log = touch->AddComponent<GestureLog>();
        log->sink = &events;
        log->recognizer = drag;
        return log;
    }

    /// A block body: a solid box on layer 9 that records gestures too (it must never get any).
    GestureLog* AddBody(const std::string& name, Vec2 world, Vec2 size = {1, 1}) {
        Node* body = h.GetScene().CreateNode(name);
        body->SetPosition({world.x, world.y, 0});
        body->SetLayer(kBodyLayer);
        body->AddComponent<BoxCollider2D>()->SetSize(size);
        auto* log = body->AddComponent<GestureLog>();
        log->sink = &events;
        return log;
    }

    // The records come first: the harness (declared after them) is torn down before them, and
    // a drag still live then ends, heard by the listener and the logs.
    std::vector<std::string> events;      ///< what the touch areas and bodies received, in order
    std::vector<DragGesture> heard;       ///< every drag event, from the recogniser's listener
    std::vector<FingerUpEvent> heardUps;  ///< every finger-up, from the detector's listener
    TestHarness h;
    Node* field = nullptr;
    ScreenRaycaster* raycaster = nullptr;
    DragRecognizer* drag = nullptr;
    FingerUpDetector* fingerUp = nullptr;
};

}  // namespace qv::test
