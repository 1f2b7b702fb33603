#pragma once
// UserData: the player's profile, saved whole in "User". Field order is the order in the file.

#include <cstdint>
#include <string>

namespace qv {

enum class Gender : int32_t { Boy = 0, Girl = 1 };
enum class Age : int32_t { Age0_2 = 0, Age3_5 = 1, Age6 = 2 };

/// "Boy", "Girl" (sprite names are built from these).
const char* GenderName(Gender gender);
/// "Age0_2", "Age3_5", "Age6".
const char* AgeName(Age age);

struct UserData {
    /// File name of the record in the save folder (not stored in the record).
    static constexpr const char* File = "User";

    /// The device's identifier (see DefaultUserData()); empty in a bare record.
    std::string userID;
    std::string username;
    std::string usersix;
    Gender gender = Gender::Boy;
    Age age = Age::Age0_2;

    bool operator==(const UserData&) const = default;
};

}  // namespace qv
