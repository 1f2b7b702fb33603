/*
 * Turns the frame's pointer events into finger-up events by pairing an Up with the Down stored for
 * the same finger. Update puts each Down into m_presses and passes each Up to Lift, which takes
 * the press out again, compares the nodes picked at both ends and delivers the result. m_presses
 * holds at most one entry per finger.
 */
#include "platform/input/gestures/FingerUpDetector.h"

#include "platform/input/Input.h"
#include "platform/input/gestures/DragRecognizer.h"
#include "platform/input/gestures/FingerGestures.h"
#include "platform/input/gestures/ScreenRaycaster.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

void FingerUpDetector::SetRaycaster(ScreenRaycaster* raycaster) { m_Raycaster = raycaster; }

ScreenRaycaster* FingerUpDetector::Raycaster() const {
    if (ScreenRaycaster* set = m_Raycaster.Get()) return set;
    return GetComponent<ScreenRaycaster>();
}

void FingerUpDetector::Update() {
    Scene* scene = GetScene();
    Input* input = scene ? Input::Of(*scene) : nullptr;
    if (!input) return;
    for (DragRecognizer* drag : GetNode()->GetComponents<DragRecognizer>()) drag->RecognizeFrame();
    if (!IsActiveAndEnabled()) return;
    // A copy: a handler may feed the input or disable this detector while we walk.
    const std::vector<PointerEvent> events = input->PointerEvents();
    for (const PointerEvent& e : events) {
        if (!IsActiveAndEnabled()) return;
        if (e.type == PointerEventType::Down) {
            // A repeated Down without an Up replaces the old press, so Lift cannot pair the finger
            // with a stale start.
            std::erase_if(m_presses, [&](const Press& p) { return p.finger == e.finger; });
            m_presses.push_back({e.finger, e.position, Time::unscaledTime(), PickAt(e.position)});
        } else if (e.type == PointerEventType::Up) {
            Lift(e.finger, e.position, e.canceled);
        }
    }
}

Node* FingerUpDetector::PickAt(Vec2 position) const {
    ScreenRaycaster* raycaster = Raycaster();
    return raycaster ? raycaster->Pick(position) : nullptr;
}

void FingerUpDetector::Lift(int finger, Vec2 position, bool canceled) {
    FingerUpEvent event;
    event.finger = finger;
    // These defaults stand when no press is stored, as after a disable mid-touch: the event still
    // goes out, with timeHeld 0 and no selection.
    event.position = event.startPosition = position;
    for (auto it = m_presses.begin(); it != m_presses.end(); ++it) {
        if (it->finger != finger) continue;
        event.startPosition = it->start;
        event.timeHeld = Time::unscaledTime() - it->downTime;
        event.pressed = it->pressed;
        // Removed before the canceled check and before handlers run, so a lost press leaves
        // nothing behind.
        m_presses.erase(it);
        break;
    }
    if (canceled) return;
    Node* pressed = event.pressed.Get();
    if (pressed && PickAt(position) == pressed) event.selection = pressed;
    FingerGestures::Deliver(event);
    if (onFingerUp) onFingerUp(event);
}

}  // namespace qv
