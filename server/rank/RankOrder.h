#pragma once
// RankOrder: every stored result in ranking order, in memory, so a rank and the entries around
// it cost O(log n) rather than a scan of everyone above. Rebuilt from the store at start.
// Not thread-safe: RankService serialises access.

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rank/RankEntry.h"

namespace qv::rank {

class RankOrder {
public:
    void Insert(const RankEntry& entry) {
        m_Tree.insert(KeyOf(entry));
        m_Entries[entry.id] = entry;
    }
    /// Every entry at once, as at start: the keys are sorted apart from the entries (small and
    /// flat, so the sort moves little) and inserted best first, so each insertion walks the
    /// same warm edge of the tree instead of a random path through a million nodes.
    void Build(std::vector<RankEntry> entries) {
        std::vector<RankKey> keys;
        keys.reserve(entries.size());
        for (const RankEntry& entry : entries) keys.push_back(KeyOf(entry));
        std::sort(keys.begin(), keys.end());
        for (const RankKey& key : keys) m_Tree.insert(key);
        m_Entries.reserve(m_Entries.size() + entries.size());
        for (RankEntry& entry : entries) m_Entries.emplace(entry.id, std::move(entry));
    }
    std::size_t Size() const { return m_Tree.size(); }
    /// 1-based rank of a stored entry.
    std::size_t RankOf(const RankEntry& entry) const { return m_Tree.order_of_key(KeyOf(entry)) + 1; }
    /// The entry at a 1-based rank; none outside 1..Size().
    std::optional<RankEntry> At(std::size_t rank) const {
        if (rank < 1 || rank > m_Tree.size()) return std::nullopt;
        const auto it = m_Tree.find_by_order(rank - 1);
        return m_Entries.at(-it->negId);
    }

private:
    __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>
        m_Tree;
    std::unordered_map<std::int64_t, RankEntry> m_Entries;
};

}  // namespace qv::rank
