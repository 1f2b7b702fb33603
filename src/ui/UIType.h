#pragma once
// The display settings of a screen: which canvas layer it sits on, how showing it treats the
// other screens, and what the pop-up mask behind it does. Enumerations are 32-bit integers.

#include <cstdint>

namespace qv {

enum class UIFormType : int32_t { Normal = 0, Fixed = 1, PopUp = 2 };
enum class UIShowMode : int32_t { Normal = 0, ReverseChange = 1, HideOther = 2 };
enum class UILucency : int32_t { Lucency = 0, Translucence = 1, ImPenetrable = 2, Pentrate = 3 };
/// How the panel manager acquires templates.
enum class CallWay : int32_t { Sync = 0, Async = 1 };

struct UIType {
    bool IsClearReverseChange = false;
    UIFormType UIForm_Type = UIFormType::Normal;
    UIShowMode UIForm_Show = UIShowMode::Normal;
    UILucency UIForm_Lucency = UILucency::Lucency;
};

}  // namespace qv
