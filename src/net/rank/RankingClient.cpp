/*
 * Delivers ranking forms and keeps the undelivered ones in a JSON file. Submit goes through Send,
 * which either runs the ranking service on a worker or posts the form, and in both cases queues
 * the callback on the main thread through Loom. That callback adds an undelivered form to the
 * file, or after a success starts SendPending, which works through the kept forms from the oldest
 * on. The file and the sending flag have no lock, so both must stay on the main thread.
 */
#include "net/rank/RankingClient.h"

#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "core/hub/Loom.h"
#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"
#include "platform/net/HttpClient.h"
#include "rank/RankService.h"

namespace qv {
namespace {

// The in-process ranking over the device's own store, opened on first use (on a worker).
struct LocalRanking {
    // Guards file and service, and is held for a whole answer, so workers use the store one at a
    // time.
    std::mutex mutex;
    std::filesystem::path file;
    std::unique_ptr<rank::RankService> service;
};

LocalRanking& Local() {
    // Never destroyed: a background answer may still run while the process exits.
    static LocalRanking* local = new LocalRanking;
    return *local;
}

RankOutcome AnswerInProcess(const std::filesystem::path& file, const FormFields& form) {
    LocalRanking& local = Local();
    std::lock_guard lock(local.mutex);
    try {
        if (!local.service || local.file != file) {
            // The old service is closed before another store opens. If opening throws, service
            // stays null and the next call tries again.
            local.service.reset();
            std::filesystem::create_directories(file.parent_path());
            local.service = std::make_unique<rank::RankService>(rank::OpenSqliteStore(file.string()));
            local.file = file;
        }
        // On this device there is no caller address: entries without one read "***".
        const rank::Reply reply = local.service->SaveAndList(form, "");
        // A refusal by the service is final: undelivered stays false, so the form is not kept.
        // Only the exception path below sets it to true.
        if (reply.status != 200) return {false, reply.body, "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.body, false};
        return {true, reply.body, {}, false};
    } catch (const std::exception& e) {
        // Dropping the service makes the next call open the store afresh instead of going on with
        // one that has just failed.
        local.service.reset();
        return {false, {}, std::string("local ranking unavailable: ") + e.what(), true};
    }
}

// Worth sending again: the result never reached a ranking that accepted or refused it.
bool Undelivered(long status) { return status == 0 || status >= 500; }

}  // namespace

std::filesystem::path RankingClient::Folder() {
    const Application* app = Application::Current();
    return (app ? app->PersistentDataPath() : std::filesystem::temp_directory_path()) / kFolder;
}

std::vector<FormFields> RankingClient::Pending() {
    std::vector<FormFields> pending;
    // A file that cannot be read, as before the first failed delivery, counts as nothing pending.
    const auto text = ReadWholeFile(Folder() / kPendingFile);
    if (!text) return pending;
    try {
        for (const auto& item : nlohmann::json::parse(*text)) {
            FormFields form;
            for (const auto& pair : item) form.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
            pending.push_back(std::move(form));
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("RankingClient.Pending: the kept results cannot be read, starting afresh (") + e.what() + ")");
        // Forms read before the error are dropped too, so callers get either the whole list or an
        // empty one.
        pending.clear();
    }
    return pending;
}

void RankingClient::SavePending(const std::vector<FormFields>& pending) {
    nlohmann::json list = nlohmann::json::array();
    for (const FormFields& form : pending) {
        nlohmann::json fields = nlohmann::json::array();
        // Fields are stored as pairs in an array, such as [["id","7"],["name","A"]], not as an
        // object, so their order and any repeated names survive the round trip.
        for (const auto& [name, value] : form) fields.push_back({name, value});
        list.push_back(fields);
    }
    if (!EnsureDirectory(Folder()) || !WriteFileAtomically(Folder() / kPendingFile, list.dump()))
        Log::Error("RankingClient: a result could not be kept for sending later");
}

void RankingClient::Send(const RankingSettings& settings, const FormFields& form, Done done) {
    if (settings.rankUrl.empty()) {
        // The path is worked out on the calling thread; the worker gets only copies of it, the
        // form and the callback.
        const auto file = Folder() / kStoreFile;
        Loom::RunAsync([file, form, done = std::move(done)] {
            RankOutcome outcome = AnswerInProcess(file, form);
            Loom::QueueOnMainThread([outcome = std::move(outcome), done] { done(outcome); });
        });
        return;
    }
    http::HttpClient::PostForm(settings.SaveAndListUrl(), EncodeForm(form), [done = std::move(done)](const http::RequestPtr& request) {
        const bool ok = request->Error().empty();
        // An error with status 404 counts as refused, while one with status 0 or 503 marks the
        // form for another try.
        RankOutcome outcome{ok, request->Body(), request->Error(), !ok && Undelivered(request->Status())};
        Loom::QueueOnMainThread([outcome = std::move(outcome), done] { done(outcome); });
    });
}

void RankingClient::Submit(const RankingSettings& settings, const FormFields& form, Done done) {
    Send(settings, form, [settings, form, done = std::move(done)](const RankOutcome& outcome) {
        if (outcome.undelivered) {
            // The form is stored before done runs, so a callback that calls Pending already sees
            // it.
            std::vector<FormFields> pending = Pending();
            pending.push_back(form);
            SavePending(pending);
        }
        if (outcome.ok) SendPending(settings);
        if (done) done(outcome);
    });
}

void RankingClient::SendPending(const RankingSettings& settings) {
    static bool sending = false;  // one chain at a time, so no kept result goes twice
    if (sending) return;
    std::vector<FormFields> pending = Pending();
    if (pending.empty()) return;
    const FormFields first = pending.front();
    sending = true;
    // One at a time: each is dropped from the file once the ranking has taken it.
    Send(settings, first, [settings, first](const RankOutcome& outcome) {
        // Cleared before anything else: the early return must not leave it set, and the
        // SendPending call at the end would otherwise stop at once.
        sending = false;
        if (outcome.undelivered) return;  // still unreachable: keep them all for the next result
        // The file is read again because a Submit may have appended a form while this one was
        // under way. Writing back the earlier list would lose it, and comparing the front makes
        // sure only the form just sent is removed.
        std::vector<FormFields> now = Pending();
        if (!now.empty() && now.front() == first) now.erase(now.begin());
        SavePending(now);
        if (!outcome.ok) Log::Warning("RankingClient: a kept result was refused and dropped: " + outcome.error);
        // Goes on to the next kept form: with A, B and C pending, taking A leaves B and C in the
        // file and then sends B. The chain ends at an empty list or an undelivered form.
        SendPending(settings);
    });
}

}  // namespace qv
