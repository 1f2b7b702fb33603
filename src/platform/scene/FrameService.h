#pragma once
// FrameService: an engine service the frame calls at its fixed points (input, physics, tweens,
// rendering). Services are added to the scene with their ServiceSlot; at every point the frame
// (Frame.cpp) calls them slot by slot, and those of one slot in the order they were added.
// Default implementations do nothing.

namespace qv {

/// The order of the services within every frame step, written once. The numbers of the steps
/// are those of FrameService below; "after" says what a service relies on.
enum class ServiceSlot {
    Prefs,        ///< PrefsSaver: 7, writes the preferences changed in the frame
    Input,        ///< Input: 1, this frame's pointers and keys
    EventSystem,  ///< EventSystem: 1 and 5, after Input (reads this frame's pointers)
    Physics,      ///< PhysicsWorld: 2
    Tweens,       ///< TweenService: 5, after the event system's late work
    Game,         ///< any other service (the default)
    QuitWatch,    ///< --quit-when-active: 7, before the recorder, so its frame is the last one written
    Window,       ///< GameWindow: 1 (SDL's events, which Input takes the next frame) and 6 (clears)
    Rendering,    ///< RenderService: 6 and 7, after the window (draws on the cleared screen)
    Screenshots,  ///< ScreenshotRecorder: 7, after the drawing is finished
    Interface,    ///< the interface overlay's holder (draws as a renderer overlay)
};

class FrameService {
public:
    virtual ~FrameService() = default;
    /// 1. Platform events: input, window, application pause and focus.
    virtual void PollEvents() {}
    /// 2. Inside each fixed step, after the components' FixedUpdate: advance the world by `dt`.
    virtual void StepPhysics(float /*dt*/) {}
    /// 2. After the world step: deliver the contacts and triggers queued during it.
    virtual void DispatchPhysicsEvents() {}
    /// 5. After late updates: tweens and work that follows every update.
    virtual void AfterLateUpdate() {}
    /// 6. Draw the frame.
    virtual void Render() {}
    /// 7. After the end-of-frame routines: read back captures and the like.
    virtual void EndOfFrame() {}
};

}  // namespace qv
