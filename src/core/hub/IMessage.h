#pragma once
// IMessage: what the hub hands to every receiver of a delivery: the message name, an optional
// body and an optional type tag. The body is any value (a record, a string, a number); receivers
// read it with BodyAs<T>() and may replace it for the receivers that follow.

#include <any>
#include <optional>
#include <string>

namespace qv {

class IMessage {
public:
    virtual ~IMessage() = default;

    virtual const std::string& Name() const = 0;
    /// Empty when the sender attached nothing.
    virtual const std::any& Body() const = 0;
    virtual void SetBody(std::any body) = 0;
    /// Unset unless the sender gave one; no sender in the game sets it.
    virtual const std::optional<std::string>& Type() const = 0;
    virtual void SetType(std::optional<std::string> type) = 0;
    /// "Notification Name: <name>\nBody:<body text>\nType:<type>", "null" for missing parts.
    virtual std::string ToString() const = 0;

    /// The body as a T, or null when it is empty or holds another type.
    template <class T>
    const T* BodyAs() const {
        return std::any_cast<T>(&Body());
    }
};

}  // namespace qv
