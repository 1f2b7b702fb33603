#pragma once
// ICommand: a plain receiver registered with the hub for a set of message names. The hub owns
// every registered command for as long as it exists.

namespace qv {

class IMessage;

class ICommand {
public:
    virtual ~ICommand() = default;
    /// Called on the sender's thread for each message whose name the command registered.
    virtual void Execute(IMessage& message) = 0;
};

}  // namespace qv
