#pragma once
// Message: the hub's message record. The name is fixed at construction; body and type may be
// changed by receivers. The accessors are virtual so a derived message can compute them.

#include <any>
#include <optional>
#include <string>

#include "core/hub/IMessage.h"

namespace qv {

class Message : public IMessage {
public:
    explicit Message(std::string name) : m_name(std::move(name)) {}
    Message(std::string name, std::any body) : m_name(std::move(name)), m_body(std::move(body)) {}
    Message(std::string name, std::any body, std::optional<std::string> type)
        : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

    const std::string& Name() const override { return m_name; }
    const std::any& Body() const override { return m_body; }
    void SetBody(std::any body) override { m_body = std::move(body); }
    const std::optional<std::string>& Type() const override { return m_type; }
    void SetType(std::optional<std::string> type) override { m_type = std::move(type); }
    std::string ToString() const override;

private:
    std::string m_name;
    std::optional<std::string> m_type;
    std::any m_body;
};

}  // namespace qv
