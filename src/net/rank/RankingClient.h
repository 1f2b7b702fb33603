#pragma once
// RankingClient: sends free-game results to the ranking and hands the reply back on the main
// thread. With a ranking address it posts the form over HTTP; without one it answers the same
// form in-process with the ranking service over an SQLite file in the persistent folder (on a
// background thread). A result that could not be delivered is kept in "Ranking/pending.json"
// (written whole or not at all) and sent again after the next result gets through.

#include <filesystem>
#include <functional>
#include <string>

#include "net/http/FormFields.h"
#include "net/rank/RankingSettings.h"

namespace qv {

struct RankOutcome {
    bool ok = false;
    std::string body;
    std::string error;
    /// It never reached a ranking that took or refused it: worth sending again.
    bool undelivered = false;
};

class RankingClient {
public:
    using Done = std::function<void(const RankOutcome&)>;

    static constexpr const char* kFolder = "Ranking";
    static constexpr const char* kPendingFile = "pending.json";
    static constexpr const char* kStoreFile = "ranking.sqlite";

    /// Sends `form`; `done` runs on the main thread. On a failed delivery the form is kept.
    static void Submit(const RankingSettings& settings, const FormFields& form, Done done);

    /// Results waiting to be sent again (main thread).
    static std::vector<FormFields> Pending();
    static std::filesystem::path Folder();

private:
    static void Send(const RankingSettings& settings, const FormFields& form, Done done);
    static void SendPending(const RankingSettings& settings);
    static void SavePending(const std::vector<FormFields>& pending);
};

}  // namespace qv
