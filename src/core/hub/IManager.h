#pragma once
// IManager: marks the long-lived service components kept in the hub's manager registry.

namespace qv {

class IManager {
public:
    virtual ~IManager() = default;
};

}  // namespace qv
