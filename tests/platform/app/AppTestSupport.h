#pragma once
// An Application for tests: on fresh test folders (TempFolders or a TestHarness), reading a
// fixed environment (an English locale) instead of the machine's.

#include <memory>

#include "FileTestSupport.h"
#include "harness/TempFolders.h"
#include "harness/TestHarness.h"
#include "platform/app/Application.h"

namespace qv::test {

template <class Folders>
std::unique_ptr<Application> MakeTestApplication(const Folders& h, LaunchOptions options = {}) {
    auto environment = EnvironmentFromTable({{"QUORVEL_DATA_DIR", h.DataDir().string()},
                                             {"QUORVEL_CACHE_DIR", h.CacheDir().string()},
                                             {"LANG", "en_US.UTF-8"}});
    return std::make_unique<Application>(std::move(options), environment,
                                         h.DataDir().parent_path());
}

}  // namespace qv::test
