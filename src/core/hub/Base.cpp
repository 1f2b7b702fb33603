/*
 * Looks the Facade up on the first APP() call and reuses that pointer afterwards.
 */
#include "core/hub/Base.h"

namespace qv {

Facade& Base::APP() {
    if (!m_Facade) m_Facade = &Singleton<Facade>::Current();
    return *m_Facade;
}

}  // namespace qv
