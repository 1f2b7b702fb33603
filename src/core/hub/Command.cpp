/*
 * Gives commands the Facade, looked up on first use and then reused.
 */
#include "core/hub/Command.h"

namespace qv {

Facade& Command::APP() {
    if (!m_Facade) m_Facade = &Singleton<Facade>::Current();
    return *m_Facade;
}

}  // namespace qv
