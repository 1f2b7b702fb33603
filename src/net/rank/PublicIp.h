#pragma once
// The device's public IPv4 address, asked of echo services in order. Blocking (up to 20 s per
// service): run it on a background thread, never on the frame.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class PublicIp {
public:
    static constexpr long kTimeoutMs = 20000;
    /// The first service that answers decides, even when its body holds no address; one that
    /// fails passes the turn on. Empty when none answers.
    static std::string Find(const std::vector<std::string>& services, long timeoutMs = kTimeoutMs);
    /// The first IPv4 address in `text`; empty when there is none.
    static std::string FirstAddress(std::string_view text);
};

}  // namespace qv
