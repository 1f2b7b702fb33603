#pragma once
// The analytics scores of the player's profile: gender Boy 1, Girl 2; age Age0_2 1, Age3_5 2,
// Age6 3. A value outside the enumeration scores 0, so a damaged record never records a real
// choice by mistake.

#include "data/records/UserData.h"

namespace qv {

inline int GenderScore(Gender gender) {
    switch (gender) {
        case Gender::Boy: return 1;
        case Gender::Girl: return 2;
    }
    return 0;
}

inline int AgeScore(Age age) {
    switch (age) {
        case Age::Age0_2: return 1;
        case Age::Age3_5: return 2;
        case Age::Age6: return 3;
    }
    return 0;
}

}  // namespace qv
