#pragma once
// UploadDataEntity: one event line for the console's UploadData ("Theme.Character.Number").

#include <cstdint>
#include <string>

namespace qv {

struct UploadDataEntity {
    std::string ThemeName;
    std::string CharacterName;
    int32_t NumberValue = 0;
    std::string GameType;
};

}  // namespace qv
