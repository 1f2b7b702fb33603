#pragma once
// AdvertSettings: the advert account of this build and how the offline advert service behaves.
// Read from "Config/adverts.json" in the built-in resources (the shipped values), then from
// "adverts.json" in the persistent folder, whose entries win (a build of another account, a
// tester). A missing or broken file is logged and its entries keep their earlier values.
//
//   { "appId": "789120", "appKey": "<32 hex digits>", "cardArt": ["refer_pyramid"],
//     "loadSeconds": 1, "videoSeconds": 6, "closeSeconds": 3, "reloadSeconds": 120 }

#include <filesystem>
#include <string>

#include "platform/sdk/AdvertSdk.h"

namespace qv {

struct AdvertSettings {
    static constexpr const char* kBuiltInFile = "Config/adverts.json";
    static constexpr const char* kFile = "adverts.json";

    std::string appId;
    std::string appKey;
    AdvertOptions sdk;

    static AdvertSettings Load(const std::filesystem::path& resources, const std::filesystem::path& persistent);
    /// The running application's settings (empty without one).
    static AdvertSettings Current();
};

}  // namespace qv
