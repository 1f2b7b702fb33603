#pragma once
// FrameService: an engine service the frame calls at its fixed points (input, physics, tweens,
// rendering). Services are added to the scene; the frame (Frame.cpp) calls them in the order
// they were added at each point. Default implementations do nothing.

namespace qv {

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
