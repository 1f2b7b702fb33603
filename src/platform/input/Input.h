#pragma once
// Input: pointers (mouse and touch), the mouse wheel and keyboard text, one frame at a time.
//
// Sources queue raw happenings at any time: the SDL window (SdlInputBridge.h), tests through the
// Queue... calls, and a demo script (PointerScript.h, `--script FILE`). At the frame's first
// step (PollEvents) the queue becomes this frame's events and the pointers' states; everything
// read from Input during the rest of the frame describes that frame. Queued happenings are never
// lost or reordered: what arrives during a frame is seen at the start of the next one.
//
// Positions are screen pixels, origin at the bottom-left. The mouse is finger 0; touch fingers
// keep the index they were given when they went down (the lowest free one).
//
// The scene owns the service (Input::Ensure adds it); main thread only.
//
// Sections: creation | this frame | feeding | script | platform hooks

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/PointerEvent.h"
#include "platform/scene/FrameService.h"

namespace qv {

class Scene;
class PointerScriptPlayer;

class Input : public FrameService {
public:
    explicit Input(Scene& scene);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- creation -----------------------------------------------------------------------------
    /// The scene's Input, added when it has none.
    static Input& Ensure(Scene& scene);
    /// The scene's Input, or null.
    static Input* Of(const Scene& scene);

    // ---- this frame (valid from step 1 of the frame on) ---------------------------------------
    /// Every pointer happening of this frame, in arrival order.
    const std::vector<PointerEvent>& PointerEvents() const { return m_events; }
    /// Pointers known this frame: pressed fingers, fingers lifted this frame, a hovering mouse.
    const std::vector<PointerState>& Pointers() const { return m_pointers; }
    /// Null when the finger is not known this frame.
    const PointerState* Pointer(int finger) const;
    bool IsPressed(int finger) const;
    /// Mouse wheel movement of this frame in notches; y > 0 is away from the user.
    Vec2 WheelDelta() const { return m_wheel; }
    /// Where the wheel was turned: the mouse position (or the last known pointer).
    Vec2 WheelPosition() const { return m_wheelPosition; }
    /// Keys and typed text of this frame, in arrival order.
    const std::vector<KeyboardEvent>& KeyboardEvents() const { return m_keyboard; }
    /// Number of frames this service has begun (for "once per frame" checks).
    uint64_t FrameNumber() const { return m_frameNumber; }

    // ---- feeding (any time; seen from the next frame's step 1) --------------------------------
    void QueuePointerDown(int finger, Vec2 position, PointerKind kind = PointerKind::Touch);
    void QueuePointerMove(int finger, Vec2 position, PointerKind kind = PointerKind::Touch);
    void QueuePointerUp(int finger, Vec2 position, PointerKind kind = PointerKind::Touch);
    void QueueWheel(Vec2 notches);
    /// Typed text, UTF-8. Invalid UTF-8 is refused with a log line.
    void QueueText(const std::string& utf8);
    void QueueKey(Key key);
    /// Lifts every pressed pointer with a canceled up (the window lost focus: nothing stays
    /// pressed, and nothing clicks).
    void ReleaseAll();

    // ---- script -------------------------------------------------------------------------------
    /// Plays a script of timed taps and drags from now on (times count from this call).
    /// Returns false (logged) when the file cannot be read; bad lines are logged and skipped.
    bool LoadScriptFile(const std::filesystem::path& file);
    bool LoadScriptText(const std::string& text, const std::string& sourceName);
    /// True while a loaded script still has steps to play.
    bool ScriptRunning() const;

    // ---- platform hooks -----------------------------------------------------------------------
    /// Called at the start of each frame's input step before the queue is read: the window's
    /// event pump, so that this frame's SDL events are in whatever the order of services.
    void SetPlatformPump(std::function<void()> pump) { m_pump = std::move(pump); }
    /// Asks the platform for text entry (on-screen keyboard, IME) while a text field edits.
    void SetTextInputHook(std::function<void(bool)> hook) { m_textInputHook = std::move(hook); }
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return m_textInputActive; }

    /// Begins the frame once: pump, script, queue -> this frame. Called by PollEvents and by the
    /// services that read input at step 1 (whichever runs first); only at step 1, since "this
    /// frame" is told by the clock's frame count, which advances right after that step.
    void BeginFrame();
    void PollEvents() override { BeginFrame(); }

private:
    struct Queued {
        enum class What { Pointer, Wheel, Key, Text, ReleaseAll } what = What::Pointer;
        PointerEvent pointer;
        Vec2 wheel;
        KeyboardEvent keyboard;
    };
    void Apply(const Queued& q);
    void ApplyPointer(const PointerEvent& e);
    PointerState* FindState(int finger);

    Scene& m_scene;
    std::vector<Queued> m_queue;
    std::vector<PointerEvent> m_events;
    std::vector<PointerState> m_pointers;
    std::vector<KeyboardEvent> m_keyboard;
    Vec2 m_wheel;
    Vec2 m_wheelPosition;
    uint64_t m_frameNumber = 0;
    int64_t m_lastClockFrame = -1;
    std::unique_ptr<PointerScriptPlayer> m_script;
    double m_scriptStart = 0;
    std::function<void()> m_pump;
    std::function<void(bool)> m_textInputHook;
    bool m_textInputActive = false;
};

}  // namespace qv
