/*
 * Declares the hub's message side as pure virtual calls, so Facade can work through a base
 * pointer. Commands and views register for a list of names, listeners for one name at a time.
 */
#pragma once
// IController: registrations and delivery of the hub. See Controller for the rules.

#include <memory>
#include <string>
#include <vector>

#include "core/hub/DelMessageDelivery.h"
#include "core/hub/ICommand.h"
#include "core/hub/IMessage.h"
#include "core/hub/IView.h"

namespace qv {

class IController {
public:
    virtual ~IController() = default;

    virtual void RegisterCommand(std::shared_ptr<ICommand> command,
                                 const std::vector<std::string>& messageNames) = 0;
    virtual void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) = 0;
    // The caller keeps ownership: Facade passes the address of a local, so an implementation must
    // neither delete the message nor hold on to it.
    virtual void ExecuteCommand(IMessage* message) = 0;
    virtual void RemoveCommand(const ICommand* command, const std::vector<std::string>& commandNames) = 0;
    virtual void RemoveViewCommand(const IView* view, const std::vector<std::string>& commandNames) = 0;
    virtual void RegisterMsgListener(const std::string& messageType, const DelMessageDelivery& handler) = 0;
    virtual void RemoveMsgListener(const std::string& messageType, const DelMessageDelivery& handler) = 0;
    virtual void ClearALLMsgListener() = 0;
};

}  // namespace qv
