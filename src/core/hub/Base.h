#pragma once
// Base: a component with quick access to the hub. APP() is the Facade (fetched once and kept);
// GetManager<T>() looks a manager up in its registry.
// The resource loader's accessor (ResourceMgr) joins with the loader, a floor above the hub.

#include <string>

#include "core/hub/Facade.h"
#include "platform/scene/Component.h"

namespace qv {

class Base : public Component {
public:
    Facade& APP();

    template <class T>
    T* GetManager(const std::string& typeName = {}) {
        return APP().GetManager<T>(typeName);
    }

private:
    Facade* m_Facade = nullptr;
};

}  // namespace qv
