#pragma once
// IView: a screen or scene receiver registered with the hub for a set of message names. The hub
// only refers to views; a view that is a scene component is skipped once it has been freed.

namespace qv {

class IMessage;

class IView {
public:
    virtual ~IView() = default;
    /// Called after every command of the same delivery has run.
    virtual void OnMessage(IMessage& message) = 0;
};

}  // namespace qv
