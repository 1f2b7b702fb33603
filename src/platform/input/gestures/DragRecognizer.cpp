/*
 * Follows each pressed finger from down to up and reports its drag in phases. RecognizeFrame reads
 * the frame's pointer events into m_presses, then ReportMovement compares each press with its
 * start or last reported position and emits a start or an update. Ends from ordinary lifts wait in
 * m_pendingEnds until LateUpdate. Handlers run in the middle of this work and may disable the
 * recogniser, so state is changed before an event is sent and the active state is checked again
 * afterwards.
 */
#include "platform/input/gestures/DragRecognizer.h"

#include <cmath>
#include <string>

#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/input/gestures/FingerGestures.h"
#include "platform/input/gestures/ScreenRaycaster.h"
#include "platform/scene/Scene.h"

namespace qv {

void DragRecognizer::SetRaycaster(ScreenRaycaster* raycaster) { m_Raycaster = raycaster; }

void DragRecognizer::SetMoveTolerance(float pixels) {
    // NaN needs the isfinite test, as it is not less than 0. Stored as the tolerance, it would
    // make the distance test in ReportMovement fail to hold back any drag.
    if (!std::isfinite(pixels) || pixels < 0) {
        Log::Warning("DragRecognizer.SetMoveTolerance: " + std::to_string(pixels) +
                     " is not a distance in pixels; keeping " + std::to_string(m_MoveTolerance));
        return;
    }
    m_MoveTolerance = pixels;
}

void DragRecognizer::Awake() {
    // A template's settings are read straight into the field; check them once here.
    if (!std::isfinite(m_MoveTolerance) || m_MoveTolerance < 0) {
        Log::Warning("DragRecognizer: move tolerance " + std::to_string(m_MoveTolerance) +
                     " is not a distance in pixels; using " + std::to_string(kDefaultMoveTolerance));
        m_MoveTolerance = kDefaultMoveTolerance;
    }
}

// Looked up at each call, so the component on this node takes over whenever the set reference
// yields null.
ScreenRaycaster* DragRecognizer::Raycaster() const {
    if (ScreenRaycaster* set = m_Raycaster.Get()) return set;
    return GetComponent<ScreenRaycaster>();
}

// An end still waiting for LateUpdate counts as dragging, which lets a finger-up handler tell a
// drag from a tap.
bool DragRecognizer::IsDragging(int finger) const {
    for (const Press& p : m_presses)
        if (p.finger == finger && p.dragging) return true;
    for (const DragGesture& g : m_pendingEnds)
        if (g.FingerIndex() == finger) return true;
    return false;
}

void DragRecognizer::RecognizeFrame() {
    Scene* scene = GetScene();
    Input* input = scene ? Input::Of(*scene) : nullptr;
    if (!input || !IsActiveAndEnabled() || input->FrameNumber() == m_lastFrame) return;
    // Marked as read before any handler runs, so a nested call in the same frame returns at once.
    m_lastFrame = input->FrameNumber();
    // A copy: a handler may feed the input or disable this recogniser while we walk.
    const std::vector<PointerEvent> events = input->PointerEvents();
    for (const PointerEvent& e : events) {
        if (!IsActiveAndEnabled()) return;
        switch (e.type) {
            case PointerEventType::Down:
                BeginPress(e.finger, e.position);
                break;
            case PointerEventType::Move:
                // Moves are stored, not reported, so several in one frame merge. With a tolerance
                // of 8, moving to 5 and then 12 pixels gives one Started with a delta of 12.
                if (Press* p = FindPress(e.finger)) p->position = e.position;
                break;
            case PointerEventType::Up:
                for (size_t i = 0; i < m_presses.size(); ++i)
                    if (m_presses[i].finger == e.finger) {
                        // The end is deferred to LateUpdate. EndPress erases the entry, so the
                        // loop must stop here.
                        EndPress(i, e.position, e.canceled, true);
                        break;
                    }
                break;
        }
    }
    // One report per finger and frame for the movement of the frame.
    for (size_t i = 0; i < m_presses.size() && IsActiveAndEnabled(); ++i) ReportMovement(m_presses[i]);
}

void DragRecognizer::LateUpdate() { FlushEnds(-1); }

// Ends are sent at once here because the recogniser is going inactive. Each press leaves the list
// before its handlers run, so the loop finishes; ends already waiting follow with their own
// canceled flag.
void DragRecognizer::OnDisable() {
    while (!m_presses.empty()) EndPress(m_presses.size() - 1, m_presses.back().position, true, false);
    FlushEnds(-1);
}

// The pointer holds only until m_presses next grows or shrinks.
DragRecognizer::Press* DragRecognizer::FindPress(int finger) {
    for (Press& p : m_presses)
        if (p.finger == finger) return &p;
    return nullptr;
}

void DragRecognizer::BeginPress(int finger, Vec2 position) {
    // A finger that went down again without lifting lost its earlier press; an end of the same
    // finger still waiting goes out first so its handlers see the phases in order.
    for (size_t i = 0; i < m_presses.size(); ++i)
        if (m_presses[i].finger == finger) {
            EndPress(i, m_presses[i].position, true, false);
            break;
        }
    FlushEnds(finger);
    // The ends sent above may have disabled the recogniser; a press added now would outlive the
    // cleanup in OnDisable.
    if (!IsActiveAndEnabled()) return;
    Press press;
    press.finger = finger;
    press.start = press.position = press.reported = position;
    // Picked once at the down and kept for the whole drag, even when the finger leaves the node.
    // Without a raycaster the selection stays empty, and onGesture still gets the events.
    if (ScreenRaycaster* raycaster = Raycaster()) press.selection = raycaster->Pick(position);
    m_presses.push_back(press);
}

void DragRecognizer::EndPress(size_t index, Vec2 position, bool canceled, bool deferred) {
    // Works on a copy and erases the entry first, so handlers can change the list without
    // affecting this press.
    Press press = m_presses[index];
    m_presses.erase(m_presses.begin() + static_cast<std::ptrdiff_t>(index));
    press.position = position;
    // The last movement can itself start the drag: down and up 20 pixels apart in one frame give
    // Started now and Ended later. A canceled press skips this, so one that was not yet dragging
    // ends silently.
    if (!canceled) ReportMovement(press);
    if (!press.dragging) return;
    DragGesture end;
    end.phase = GesturePhase::Ended;
    end.position = press.position;
    end.startPosition = press.start;
    end.fingers.push_back({press.finger, press.position, press.start});
    end.selection = press.selection;
    end.canceled = canceled;
    if (deferred) {
        m_pendingEnds.push_back(std::move(end));
    } else {
        Send(end);
    }
}

void DragRecognizer::ReportMovement(Press& press) {
    if (!press.dragging) {
        // Exactly the tolerance is still a tap. With 8, a move of (6, 8) is 10 pixels long and
        // starts the drag.
        if ((press.position - press.start).Length() <= m_MoveTolerance) return;
        press.dragging = true;
        // Started carries the whole distance from the down point, so the deltas of a drag add up
        // to its total movement.
        const Vec2 delta = press.position - press.start;
        press.reported = press.position;
        Emit(press, GesturePhase::Started, delta);
        return;
    }
    if (press.position.x == press.reported.x && press.position.y == press.reported.y) return;
    const Vec2 delta = press.position - press.reported;
    // Stored before Emit, whose handlers may erase this press; the reference must not be used
    // after that call.
    press.reported = press.position;
    Emit(press, GesturePhase::Updated, delta);
}

void DragRecognizer::FlushEnds(int finger) {
    // Taken out first: a handler may start or end gestures while we deliver.
    std::vector<DragGesture> ends;
    for (size_t i = 0; i < m_pendingEnds.size();) {
        // A negative finger selects every waiting end. The index advances only when nothing was
        // erased, which keeps the remaining ends in order.
        if (finger < 0 || m_pendingEnds[i].FingerIndex() == finger) {
            ends.push_back(std::move(m_pendingEnds[i]));
            m_pendingEnds.erase(m_pendingEnds.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (const DragGesture& end : ends) Send(end);
}

// Copies what it needs from the press before sending, so the gesture stays whole if a handler
// removes that press.
void DragRecognizer::Emit(const Press& press, GesturePhase phase, Vec2 delta) {
    DragGesture g;
    g.phase = phase;
    g.position = press.position;
    g.startPosition = press.start;
    g.delta = delta;
    g.fingers.push_back({press.finger, press.position, press.start});
    g.selection = press.selection;
    Send(g);
}

void DragRecognizer::Send(const DragGesture& gesture) {
    FingerGestures::Deliver(gesture);
    if (onGesture) onGesture(gesture);
}

}  // namespace qv
