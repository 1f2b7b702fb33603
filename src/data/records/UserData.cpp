/*
 * Maps the profile's enum values to fixed strings; an integer cast to a value outside the enum
 * gets the zero value's name.
 */
#include "data/records/UserData.h"

namespace qv {

const char* GenderName(Gender gender) {
    switch (gender) {
        case Gender::Boy: return "Boy";
        case Gender::Girl: return "Girl";
    }
    return "Boy";
}

const char* AgeName(Age age) {
    switch (age) {
        case Age::Age0_2: return "Age0_2";
        case Age::Age3_5: return "Age3_5";
        case Age::Age6: return "Age6";
    }
    return "Age0_2";
}

}  // namespace qv
