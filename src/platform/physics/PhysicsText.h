#pragma once
// Numbers in log lines: shortest general form ("0.5", "nan", "1e+09"), not to_string's six
// decimals.

#include <cstdio>
#include <string>

#include "platform/scene/Math.h"

namespace qv {

inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

inline std::string Num(Vec2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; }

}  // namespace qv
