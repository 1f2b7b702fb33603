#include "platform/ui/controls/Popup.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"

namespace qv {

void Popup::Start() { m_animator = GetComponent<Animator>(); }

void Popup::Trigger(const char* name) {
    // Open may come before the first frame, so the animator is looked up when needed.
    if (!m_animator) m_animator = GetComponent<Animator>();
    if (m_animator && m_animator->HasParameter(name, AnimatorParameterType::Trigger)) m_animator->SetTrigger(name);
}

void Popup::Open() {
    if (CurrentlyOpen) return;
    Trigger("Open");
    CurrentlyOpen = true;
}

void Popup::Close() {
    if (!CurrentlyOpen) return;
    Trigger("Close");
    CurrentlyOpen = false;
}

void Popup::Update() {
    if (m_animator && m_animator->HasParameter("Closed", AnimatorParameterType::Bool))
        m_animator->SetBool("Closed", !CurrentlyOpen);
}

}  // namespace qv
