/*
 * Collects pointer, wheel and keyboard happenings in one queue and turns them into per-frame
 * states and event lists. The Queue calls and ReleaseAll only append; BeginFrame works once per
 * clock frame, lets the platform pump and the script append theirs, resets the last frame's data
 * and then applies the queue in order. Apply hands pointer entries to ApplyPointer, which drops or
 * rewrites events that do not fit the finger's current state. Readers therefore see the same data
 * until the next frame begins.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/input/PointerScript.h"
#include "platform/input/Utf8.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace qv {

namespace {

// The array size must match the list: a spare entry would hold a null name, which KeyFromName
// would then compare.
constexpr std::array<std::pair<Key, const char*>, 11> kKeyNames = {{
    {Key::Backspace, "backspace"}, {Key::Delete, "delete"}, {Key::Left, "left"},
    {Key::Right, "right"},         {Key::Home, "home"},     {Key::End, "end"},
    {Key::Return, "return"},       {Key::Escape, "escape"}, {Key::Tab, "tab"},
    {Key::BackQuote, "backquote"}, {Key::L, "l"},
}};

}  // namespace

Key KeyFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, which a plain char can give
    // for bytes above 127; hence the cast.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A second name for Return; KeyName still answers "return".
    if (lower == "enter") return Key::Return;
    for (auto& [key, keyName] : kKeyNames)
        if (lower == keyName) return key;
    return Key::None;
}

const char* KeyName(Key key) {
    for (auto& [k, keyName] : kKeyNames)
        if (k == key) return keyName;
    return "none";
}

Input::Input(Scene& scene) : m_scene(scene) {}
Input::~Input() = default;

Input& Input::Ensure(Scene& scene) {
    if (Input* existing = scene.GetService<Input>()) return *existing;
    return *scene.AddService(std::make_unique<Input>(scene), ServiceSlot::Input);
}

Input* Input::Of(const Scene& scene) { return scene.GetService<Input>(); }

// The result points into m_pointers, so it is good only until the next frame begins, when entries
// may be erased or added.
const PointerState* Input::Pointer(int finger) const {
    for (auto& p : m_pointers)
        if (p.finger == finger) return &p;
    return nullptr;
}

bool Input::IsPressed(int finger) const {
    const PointerState* p = Pointer(finger);
    return p && p->pressed;
}

PointerState* Input::FindState(int finger) {
    for (auto& p : m_pointers)
        if (p.finger == finger) return &p;
    return nullptr;
}

// ---- feeding -----------------------------------------------------------------------------------

void Input::QueuePointerDown(int finger, Vec2 position, PointerKind kind) {
    m_queue.push_back({Queued::What::Pointer, {PointerEventType::Down, finger, position, kind}, {}, {}});
}

void Input::QueuePointerMove(int finger, Vec2 position, PointerKind kind) {
    m_queue.push_back({Queued::What::Pointer, {PointerEventType::Move, finger, position, kind}, {}, {}});
}

void Input::QueuePointerUp(int finger, Vec2 position, PointerKind kind) {
    m_queue.push_back({Queued::What::Pointer, {PointerEventType::Up, finger, position, kind}, {}, {}});
}

void Input::QueueWheel(Vec2 notches) { m_queue.push_back({Queued::What::Wheel, {}, notches, {}}); }

void Input::QueueText(const std::string& utf8) {
    if (utf8.empty()) return;
    if (!utf8::IsValid(utf8)) {
        Log::Warning("Input.QueueText: typed text is not valid UTF-8 (bad byte at " +
                     std::to_string(utf8::FirstInvalid(utf8)) + "); ignored");
        return;
    }
    m_queue.push_back({Queued::What::Text, {}, {}, {Key::None, utf8}});
}

void Input::QueueKey(Key key) {
    if (key == Key::None) return;
    m_queue.push_back({Queued::What::Key, {}, {}, {key, {}}});
}

// Queued like the rest, so it lifts pointers whose down was queued before it and does not touch
// later ones.
void Input::ReleaseAll() { m_queue.push_back({Queued::What::ReleaseAll, {}, {}, {}}); }

// ---- script ------------------------------------------------------------------------------------

bool Input::LoadScriptFile(const std::filesystem::path& file) {
    std::string text;
    if (!ReadTextFile(file.string(), text)) {
        Log::Error("Input.LoadScriptFile: cannot read '" + file.string() + "'; no script plays");
        return false;
    }
    return LoadScriptText(text, file.string());
}

bool Input::LoadScriptText(const std::string& text, const std::string& sourceName) {
    ParsedScript parsed = ParsePointerScript(text);
    // Each error begins with its line number, so the log reads like "name:4: bad finger"; the good
    // lines still play.
    for (auto& error : parsed.errors)
        Log::Warning("Input script " + sourceName + ":" + error + "; line skipped");
    Log::Info("Input script " + sourceName + ": " + std::to_string(parsed.steps.size()) + " steps");
    m_script = std::make_unique<PointerScriptPlayer>(std::move(parsed.steps));
    // BeginFrame subtracts this from the same clock, so step time 0 means the moment of loading.
    m_scriptStart = m_scene.GetClock().unscaledTime;
    return true;
}

bool Input::ScriptRunning() const { return m_script && !m_script->Finished(); }

// ---- platform ----------------------------------------------------------------------------------

void Input::SetTextInputActive(bool active) {
    if (active == m_textInputActive) return;
    // Set before the hook runs, so a hook that asks TextInputActive gets the new value.
    m_textInputActive = active;
    if (m_textInputHook) m_textInputHook(active);
}

// ---- the frame ---------------------------------------------------------------------------------

void Input::BeginFrame() {
    const auto clockFrame = static_cast<int64_t>(m_scene.GetClock().frameCount);
    // Only the first call in a clock frame works. The mark starts at -1 so that frame 0 counts,
    // and is set before the pump, so a call from inside the pump returns at once.
    if (clockFrame == m_lastClockFrame) return;
    m_lastClockFrame = clockFrame;
    ++m_frameNumber;

    // Pump and script run before the queue is swapped out below, so what they queue is part of
    // this frame.
    if (m_pump) m_pump();
    if (m_script) {
        // A script touches the window as a player would; the letterbox maps it onto the canvas.
        Letterbox window = Letterbox::Whole(LaunchOptions::kDefaultWindowWidth, LaunchOptions::kDefaultWindowHeight);
        if (const Application* app = Application::Current()) window = app->WindowLetterbox();
        m_script->PlayInWindow(m_scene.GetClock().unscaledTime - m_scriptStart, window, *this);
    }

    // Lifted touches are gone; the rest start the frame unchanged.
    std::erase_if(m_pointers, [](const PointerState& p) { return p.wentUp && p.kind == PointerKind::Touch; });
    // ApplyPointer adds to delta, so it must start from zero. A released mouse stays in the list
    // and keeps its position.
    for (auto& p : m_pointers) {
        p.delta = {};
        p.wentDown = p.wentUp = false;
    }
    m_events.clear();
    m_keyboard.clear();
    m_wheel = {};

    std::vector<Queued> queue;
    queue.swap(m_queue);  // what the handlers below queue belongs to the next frame
    for (auto& q : queue) Apply(q);
}

void Input::Apply(const Queued& q) {
    switch (q.what) {
        case Queued::What::Pointer: ApplyPointer(q.pointer); break;
        case Queued::What::Wheel: {
            m_wheel += q.wheel;
            const PointerState* mouse = Pointer(0);
            // Finger 0 wins, then the pointer added last, then the old position.
            m_wheelPosition = mouse ? mouse->position : (m_pointers.empty() ? m_wheelPosition : m_pointers.back().position);
            break;
        }
        case Queued::What::Key:
        case Queued::What::Text: m_keyboard.push_back(q.keyboard); break;
        case Queued::What::ReleaseAll:
            // Entries stay in the list with wentUp set for this frame; the final true marks the
            // event as canceled.
            for (auto& p : m_pointers) {
                if (!p.pressed) continue;
                p.pressed = false;
                p.wentUp = true;
                m_events.push_back({PointerEventType::Up, p.finger, p.position, p.kind, true});
            }
            break;
    }
}

void Input::ApplyPointer(const PointerEvent& e) {
    // Points into m_pointers. push_back may move the entries, so state is taken again after each
    // one.
    PointerState* state = FindState(e.finger);
    PointerEvent event = e;
    switch (e.type) {
        case PointerEventType::Down:
            if (state && state->pressed) {
                event.type = PointerEventType::Move;  // a repeated down is only a move
                break;
            }
            if (!state) {
                // A new entry starts at the event's own position, so the sum below adds no
                // movement.
                m_pointers.push_back({e.finger, e.kind, e.position, {}, false, false, false});
                state = &m_pointers.back();
            }
            state->pressed = true;
            state->wentDown = true;
            break;
        case PointerEventType::Move:
            // A touch moves only while it touches; a mouse also moves while hovering.
            if (!state && e.kind == PointerKind::Mouse) {
                m_pointers.push_back({e.finger, e.kind, e.position, {}, false, false, false});
                state = &m_pointers.back();
                break;
            }
            if (!state || (!state->pressed && state->kind == PointerKind::Touch)) return;
            break;
        case PointerEventType::Up:
            if (!state || !state->pressed) return;  // an up without a down is dropped
            state->pressed = false;
            state->wentUp = true;
            break;
    }
    state->kind = e.kind;
    // Taken before the position is overwritten, and summed over the frame: x going 10, 14, 20
    // gives 4 + 6 = 10.
    state->delta += e.position - state->position;
    state->position = e.position;
    m_events.push_back(event);
}

}  // namespace qv
