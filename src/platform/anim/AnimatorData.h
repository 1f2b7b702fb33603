#pragma once
// The settings of an Animator: its parameters and the transitions between its states, with
// their JSON forms.
//
//   "m_Parameters":  [{"name": "Closed", "type": "bool", "default": true},
//                     {"name": "Open", "type": "trigger"}]
//   "m_Transitions": [{"from": "Closed", "to": "Opening",
//                      "conditions": [{"parameter": "Open", "mode": "if"}]},
//                     {"from": "Opening", "to": "Opened", "exitTime": 1},
//                     {"from": "*", "to": "Disabled",
//                      "conditions": [{"parameter": "Disabled", "mode": "if"}]}]
//
// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if" (bool or trigger
// set), "ifnot", "greater", "less", "equals", "notequal" (numbers against "threshold").
// A transition from "*" leaves any state but its own target. "exitTime" (optional) is the
// share of the source state's clip that must have played (1 = its end).

#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"

namespace qv {

/// Numbered as the engine numbers its animator parameter kinds.
enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  ///< bools and triggers: non-zero is set
};

enum class AnimatorConditionMode : int { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  ///< a state name, or "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  ///< below 0: none
};

template <>
struct FieldCodec<AnimatorParameter> : FieldCodecBase<AnimatorParameter> {
    static std::string Read(const nlohmann::json& j, AnimatorParameter& v, FieldReadContext&);
    static nlohmann::json Write(const AnimatorParameter& v, const FieldWriteContext&);
};

template <>
struct FieldCodec<AnimatorTransition> : FieldCodecBase<AnimatorTransition> {
    static std::string Read(const nlohmann::json& j, AnimatorTransition& v, FieldReadContext&);
    static nlohmann::json Write(const AnimatorTransition& v, const FieldWriteContext&);
};

}  // namespace qv
