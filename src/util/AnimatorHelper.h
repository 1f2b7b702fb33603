#pragma once
// AnimatorHelper: setting an animator's parameters only where it has them, so a widget whose
// animator lacks a parameter is left alone instead of logging. Fronts over platform Animator.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"

namespace qv {

class AnimatorHelper {
public:
    /// False for an empty name; else whether the animator declares that parameter of that kind.
    static bool HasParameterOfType(const Animator& self, const std::string& name, AnimatorParameterType type);
    /// Appends `parameterName` to the list when the animator has it.
    static void AddAnimatorParamaterIfExists(const Animator& animator, const std::string& parameterName,
                                             AnimatorParameterType type, std::vector<std::string>& parameterList);

    /// With a list: set only when the list holds the name; without one (null): set directly.
    static void UpdateAnimatorBool(Animator& animator, const std::string& name, bool value,
                                   const std::vector<std::string>* parameterList = nullptr);
    static void UpdateAnimatorTrigger(Animator& animator, const std::string& name,
                                      const std::vector<std::string>* parameterList = nullptr);
    static void SetAnimatorTrigger(Animator& animator, const std::string& name,
                                   const std::vector<std::string>* parameterList = nullptr) {
        UpdateAnimatorTrigger(animator, name, parameterList);
    }
    static void UpdateAnimatorFloat(Animator& animator, const std::string& name, float value,
                                    const std::vector<std::string>* parameterList = nullptr);
    static void UpdateAnimatorInteger(Animator& animator, const std::string& name, int value,
                                      const std::vector<std::string>* parameterList = nullptr);

    /// Set only when the animator has a parameter of that name and kind.
    static void UpdateAnimatorBoolIfExists(Animator& animator, const std::string& name, bool value);
    static void UpdateAnimatorTriggerIfExists(Animator& animator, const std::string& name);
    static void SetAnimatorTriggerIfExists(Animator& animator, const std::string& name) {
        UpdateAnimatorTriggerIfExists(animator, name);
    }
    static void UpdateAnimatorFloatIfExists(Animator& animator, const std::string& name, float value);
    static void UpdateAnimatorIntegerIfExists(Animator& animator, const std::string& name, int value);
};

}  // namespace qv
