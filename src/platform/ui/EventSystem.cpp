/*
 * Follows each pointer in a record that lasts from event to event, and turns input into handler
 * calls on nodes. PollEvents drives the frame: input, layout, pointer events, resting mice, then
 * wheel and keyboard. Each pointer event updates the record and its hit node before the press,
 * move or release step runs, and those steps share the press taker, drag taker and hover chain
 * kept there. Handlers may destroy nodes or change the selection, so both are held as weak
 * references and read again where needed.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace qv {

EventSystem::EventSystem(Scene& scene) : m_scene(scene), m_input(Input::Ensure(scene)) {}
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Ensure(Scene& scene) {
    if (EventSystem* existing = scene.GetService<EventSystem>()) return *existing;
    Input::Ensure(scene);  // first, so that input begins the frame before events are sent
    return *scene.AddService(std::make_unique<EventSystem>(scene), ServiceSlot::EventSystem);
}

EventSystem* EventSystem::Of(const Scene& scene) { return scene.GetService<EventSystem>(); }

double EventSystem::Now() const { return m_scene.GetClock().unscaledTime; }

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screenPoint) const { return RaycastUi(m_scene, screenPoint); }

bool EventSystem::IsPointerOverUi(int finger) const {
    const PointerEventData* data = PointerData(finger);
    return data && data->hitNode;
}

const PointerEventData* EventSystem::PointerData(int finger) const {
    auto it = m_pointers.find(finger);
    return it == m_pointers.end() ? nullptr : &it->second;
}

// The flag stays up during both callbacks, so a handler that tries to change the selection is
// refused instead of recursing. A deselect handler still sees the old node as selected; a select
// handler already sees the new one.
void EventSystem::SetSelected(Node* node) {
    if (m_selecting) {
        Log::Warning("EventSystem.SetSelected: a selection change is already under way; ignored");
        return;
    }
    if (node == m_selected.Get()) return;
    m_selecting = true;
    BaseEventData data;
    data.eventSystem = this;
    if (Node* old = m_selected.Get()) ExecuteEvent(old, data, &IDeselectHandler::OnDeselect);
    m_selected = node;
    if (node) ExecuteEvent(node, data, &ISelectHandler::OnSelect);
    m_selecting = false;
}

// ---- the frame ---------------------------------------------------------------------------------

void EventSystem::PollEvents() {
    m_input.BeginFrame();
    // Layout comes before the first hit test, so pointers are tested against rectangles that are
    // up to date.
    UpdateLayouts(m_scene);
    std::set<int> moved;
    for (const PointerEvent& e : m_input.PointerEvents()) {
        moved.insert(e.finger);
        ProcessPointer(e);
    }
    // A hovering mouse that did not move may still find other widgets under it.
    for (const PointerState& p : m_input.Pointers()) {
        if (moved.count(p.finger) || p.kind != PointerKind::Mouse) continue;
        auto it = m_pointers.find(p.finger);
        if (it == m_pointers.end()) continue;
        UpdateHit(it->second);
        if (m_sendEvents) HandleEnterExit(it->second, it->second.hitNode.Get());
    }
    // Lifted touches are forgotten.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        const PointerState* state = m_input.Pointer(it->first);
        // A record still marked as pressed is kept even when its input state is gone, since it
        // holds the nodes that are owed an up or an end-drag.
        if (!state && !it->second.pressed) it = m_pointers.erase(it);
        else ++it;
    }
    if (!m_sendEvents) return;
    ProcessWheel();
    ProcessKeyboard();
}

void EventSystem::AfterLateUpdate() { UpdateLayouts(m_scene); }

PointerEventData& EventSystem::DataFor(const PointerEvent& e) {
    auto [it, fresh] = m_pointers.try_emplace(e.finger);
    PointerEventData& data = it->second;
    // A new record starts at the event's own position, so its first delta is zero rather than a
    // jump from the origin. Later, going from (100, 200) to (104, 197) gives (4, -3).
    if (fresh) {
        data.pointerId = e.finger;
        data.position = e.position;
    }
    data.eventSystem = this;
    data.kind = e.kind;
    data.delta = e.position - data.position;
    data.position = e.position;
    data.Reset();
    return data;
}

void EventSystem::UpdateHit(PointerEventData& data) {
    const auto hits = RaycastUi(m_scene, data.position);
    data.hitNode = hits.empty() ? nullptr : hits.front().node;
    data.hitGraphic = hits.empty() ? nullptr : hits.front().graphic;
}

void EventSystem::ProcessPointer(const PointerEvent& e) {
    PointerEventData& data = DataFor(e);
    data.canceled = e.canceled;
    UpdateHit(data);
    // With sending off, only the position, hit and pressed state are kept current; press and drag
    // takers are left untouched.
    if (!m_sendEvents) {
        data.pressed = e.type == PointerEventType::Down ? true : e.type == PointerEventType::Up ? false : data.pressed;
        return;
    }
    switch (e.type) {
        case PointerEventType::Down: ProcessPress(data); break;
        case PointerEventType::Move: ProcessMove(data); break;
        case PointerEventType::Up: ProcessRelease(data); break;
    }
}

void EventSystem::ProcessPress(PointerEventData& data) {
    Node* hit = data.hitNode.Get();
    data.pressed = true;
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pressHitNode = hit;

    // Pressing anywhere but on the selected widget drops the selection.
    if (GetEventHandler<ISelectHandler>(hit) != m_selected.Get()) SetSelected(nullptr);
    HandleEnterExit(data, hit);

    Node* taker = ExecuteHierarchy(hit, data, &IPointerDownHandler::OnPointerDown);
    if (!taker) taker = GetEventHandler<IPointerClickHandler>(hit);
    const double now = Now();
    // The window runs from the previous press on the same taker: presses at 10.0 and 10.2 seconds
    // count 2, and one at 10.6 starts again at 1 because 0.4 is over the limit.
    if (taker && taker == data.lastPress.Get() && now - data.clickTime < kMultiClickSeconds) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = taker;
    data.lastPress = taker;

    // The drag taker is looked up apart from the press taker, so a button can take the press while
    // a scrolling parent takes the drag.
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (Node* drag = data.pointerDrag.Get())
        ExecuteEvent(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessMove(PointerEventData& data) {
    // A touch hovers only while it is down; a mouse hovers at any time.
    if (data.kind == PointerKind::Mouse || data.pressed) HandleEnterExit(data, data.hitNode.Get());
    if (!data.pressed || !data.pointerDrag) return;
    Node* drag = data.pointerDrag.Get();
    if (!data.dragging) {
        const Vec2 moved = data.position - data.pressPosition;
        // The distance is the straight line from the press point, not the path travelled. At the
        // default of 10, a move of (6, 8) starts the drag and (6, 7), about 9.2, does not.
        const bool farEnough = moved.Length() >= m_dragThreshold;
        if (data.useDragThreshold && !farEnough) return;
        ExecuteEvent(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (Node* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
        ExecuteEvent(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        // Clearing the press taker keeps the release from sending it a second up.
        data.pointerPress = nullptr;
    }
    ExecuteEvent(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

// The order is up, click, drop, end-drag, exit. The drop comes while dragging and pointerDrag are
// still set, so its handler can read what was dragged. A canceled release skips click and drop,
// but the drag taker still hears the end.
void EventSystem::ProcessRelease(PointerEventData& data) {
    Node* hit = data.hitNode.Get();
    data.pressed = false;
    if (data.canceled) data.eligibleForClick = false;
    if (Node* press = data.pointerPress.Get()) {
        ExecuteEvent(press, data, &IPointerUpHandler::OnPointerUp);
        // The click goes only to the taker of the press, released over that same taker.
        if (data.eligibleForClick && GetEventHandler<IPointerClickHandler>(hit) == press)
            ExecuteEvent(press, data, &IPointerClickHandler::OnPointerClick);
    }
    if (data.dragging && data.pointerDrag && !data.canceled) ExecuteHierarchy(hit, data, &IDropHandler::OnDrop);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    if (data.dragging && data.pointerDrag) ExecuteEvent(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A mouse goes on hovering after its button is released; for other pointers the null target
    // sends exits to the whole chain.
    HandleEnterExit(data, data.kind == PointerKind::Mouse ? hit : nullptr);
}

// Moves the hover from one chain of ancestors to another. Going from button A to button B in the
// same panel, A hears exit and B hears enter, while the panel and its parents hear nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, Node* newEnter) {
    Node* old = data.pointerEnter.Get();
    // When both are null but the hovered list is not empty, the old node may have been destroyed;
    // going on lets its surviving ancestors hear their exit.
    if (old == newEnter && (newEnter || data.hovered.empty())) return;
    // The lowest node both chains share hears neither exit nor enter.
    Node* common = nullptr;
    for (Node* a = old; a && !common; a = a->Parent())
        for (Node* b = newEnter; b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    // Exits go to every hovered node that is not above the common node.
    std::vector<Ref<Node>> stay;
    for (auto& h : data.hovered) {
        Node* n = h.Get();
        if (!n) continue;
        const bool shared = common && (n == common || common->IsChildOf(n));
        if (shared) {
            stay.push_back(h);
            continue;
        }
        ExecuteEvent(n, data, &IPointerExitHandler::OnPointerExit);
    }
    data.hovered = stay;
    data.pointerEnter = newEnter;
    std::vector<Node*> entering;
    for (Node* n = newEnter; n && n != common; n = n->Parent()) entering.push_back(n);
    for (Node* n : entering) {
        data.hovered.emplace_back(n);
        ExecuteEvent(n, data, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::ProcessWheel() {
    const Vec2 wheel = m_input.WheelDelta();
    if (wheel.x == 0 && wheel.y == 0) return;
    // The wheel uses a record of its own, so scrolling does not disturb the press or hover state
    // of a followed pointer.
    PointerEventData data;
    data.eventSystem = this;
    data.pointerId = 0;
    data.kind = PointerKind::Mouse;
    data.position = m_input.WheelPosition();
    data.scrollDelta = wheel;
    UpdateHit(data);
    ExecuteHierarchy(data.hitNode.Get(), data, &IScrollHandler::OnScroll);
}

void EventSystem::ProcessKeyboard() {
    Node* selected = m_selected.Get();
    // A selected node that has become inactive is dropped before keys are handed out.
    if (selected && !selected->ActiveInHierarchy()) {
        SetSelected(nullptr);
        selected = nullptr;
    }
    if (!selected) return;
    BaseEventData data;
    data.eventSystem = this;
    ExecuteEvent(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    // A used update withholds all of this frame's keys from submit and cancel, not just one.
    if (data.IsUsed()) return;
    for (const KeyboardEvent& k : m_input.KeyboardEvents()) {
        // The selection is read again for each key, because the handler of the previous key may
        // have moved or cleared it.
        Node* target = m_selected.Get();
        if (!target) break;
        BaseEventData keyData;
        keyData.eventSystem = this;
        if (k.key == Key::Return) ExecuteEvent(target, keyData, &ISubmitHandler::OnSubmit);
        else if (k.key == Key::Escape) ExecuteEvent(target, keyData, &ICancelHandler::OnCancel);
    }
}

}  // namespace qv
