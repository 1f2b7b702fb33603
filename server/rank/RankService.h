#pragma once
// RankService: the ranking exchange. Takes the posted form of one free-game result, checks every
// field, stores it and answers the reply the game reads: six entries (the top three, the results
// just above and below the new one, and the new one itself, which carries its rank in
// "listNumber"). Slots that have no result (a ranking of fewer than six) are blank entries, so the
// new result is always the sixth. Thread-safe; used in-process by the game and by quorvel-rank.
// Posts that arrive together are committed in one transaction (GroupCommit); each is answered
// only once its transaction has committed.

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rank/GroupCommit.h"
#include "rank/RankOrder.h"
#include "rank/RankStore.h"

namespace qv::rank {

using Form = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int status = 200;
    std::string body;  // JSON
};

class RankService {
public:
    /// Country or region of an IPv4 address; "" when unknown.
    using CountryLookup = std::function<std::string(const std::string& address)>;

    /// Loads every stored result into the ranking order.
    explicit RankService(std::unique_ptr<RankStore> store, CountryLookup country = {});

    /// "/routineRank/saveAndList": `caller` is the address the request came from, used when the
    /// form's "ip" is empty. A refused form gets status 400 and a JSON body naming the field.
    /// Throws std::runtime_error when the store cannot commit the result (nor the rest of its
    /// batch): such a result is not acknowledged.
    Reply SaveAndList(const Form& form, const std::string& caller);

    std::size_t Count() const;
    /// The best `count` results, best first.
    std::vector<RankEntry> Top(std::size_t count) const;

    /// The form's height: a point or a comma as the separator.
    static bool ParseHeight(const std::string& text, double& height);
    static bool IsIPv4(const std::string& text);
    /// "a.b.c.d" -> "a.*.*.d"; "" for anything else.
    static std::string MaskAddress(const std::string& address);
    /// Most metres of tower a block can add (the tallest block standing on its end).
    static constexpr double kMaxMetresPerBlock = 3.0;

private:
    /// One post on its way through a batch: the checked entry in, its place in the order out.
    struct Posting {
        RankEntry entry;
        std::size_t rank = 0;
        std::optional<RankEntry> around[5];  // the top three, the one above, the one below
        std::exception_ptr failure;
    };
    /// Commits the batch, then ranks each entry in the batch's order, as if posted one by one.
    void CommitBatch(const std::vector<Posting*>& batch);

    std::unique_ptr<RankStore> m_Store;  // used by the running batch only
    CountryLookup m_Country;
    mutable std::mutex m_OrderMutex;
    RankOrder m_Order;
    GroupCommit<Posting> m_Commits;
};

/// A JSON refusal in the reply's own shape.
Reply Refusal(int status, const std::string& message);

}  // namespace qv::rank
