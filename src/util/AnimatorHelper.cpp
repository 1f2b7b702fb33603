/*
 * Guards animator parameters in two ways. AddAnimatorParamaterIfExists checks name and kind once
 * and collects the names in a list, which the plain Update methods then search; the IfExists
 * methods ask the animator on each call instead. Without a list the plain methods do no check at
 * all.
 */
#include "util/AnimatorHelper.h"

#include <algorithm>

namespace qv {
namespace {

// A null list lets every name through, while an empty list blocks every name. The search is
// linear, so lists are best kept short.
bool Listed(const std::vector<std::string>* list, const std::string& name) {
    return !list || std::find(list->begin(), list->end(), name) != list->end();
}

}  // namespace

// Name and kind must both match. An empty name is turned down before the animator is asked.
bool AnimatorHelper::HasParameterOfType(const Animator& self, const std::string& name, AnimatorParameterType type) {
    return !name.empty() && self.HasParameter(name, type);
}

// Does not look for duplicates: a second call with the same name appends it again, which leaves
// the result of Listed unchanged.
void AnimatorHelper::AddAnimatorParamaterIfExists(const Animator& animator, const std::string& parameterName,
                                                  AnimatorParameterType type, std::vector<std::string>& parameterList) {
    if (HasParameterOfType(animator, parameterName, type)) parameterList.push_back(parameterName);
}

// The list holds names without kinds, so a name collected as another kind would pass here. Build
// the list with the kind that matches the setter.
void AnimatorHelper::UpdateAnimatorBool(Animator& animator, const std::string& name, bool value,
                                        const std::vector<std::string>* list) {
    if (Listed(list, name)) animator.SetBool(name, value);
}

void AnimatorHelper::UpdateAnimatorTrigger(Animator& animator, const std::string& name,
                                           const std::vector<std::string>* list) {
    if (Listed(list, name)) animator.SetTrigger(name);
}

void AnimatorHelper::UpdateAnimatorFloat(Animator& animator, const std::string& name, float value,
                                         const std::vector<std::string>* list) {
    if (Listed(list, name)) animator.SetFloat(name, value);
}

void AnimatorHelper::UpdateAnimatorInteger(Animator& animator, const std::string& name, int value,
                                           const std::vector<std::string>* list) {
    if (Listed(list, name)) animator.SetInteger(name, value);
}

// A parameter of this name but of another kind, such as Float, counts as absent and is left alone.
void AnimatorHelper::UpdateAnimatorBoolIfExists(Animator& animator, const std::string& name, bool value) {
    if (HasParameterOfType(animator, name, AnimatorParameterType::Bool)) animator.SetBool(name, value);
}

void AnimatorHelper::UpdateAnimatorTriggerIfExists(Animator& animator, const std::string& name) {
    if (HasParameterOfType(animator, name, AnimatorParameterType::Trigger)) animator.SetTrigger(name);
}

void AnimatorHelper::UpdateAnimatorFloatIfExists(Animator& animator, const std::string& name, float value) {
    if (HasParameterOfType(animator, name, AnimatorParameterType::Float)) animator.SetFloat(name, value);
}

void AnimatorHelper::UpdateAnimatorIntegerIfExists(Animator& animator, const std::string& name, int value) {
    if (HasParameterOfType(animator, name, AnimatorParameterType::Int)) animator.SetInteger(name, value);
}

}  // namespace qv
