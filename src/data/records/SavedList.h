#pragma once
// SavedList<T>: a list of saved entries that also keeps what the saved form of a list records
// besides its entries: its capacity (the length of the stored array, growing 0, 4, 8, 16 ...)
// and its change count. Both follow the rules of the list class the save files come from, so
// a file read and written again is the same, byte for byte.
//
// Changing the list (Add, Insert, Set, RemoveAt, RemoveRange, Clear) counts one change.
// operator[] gives the entry itself to change its fields in place, which changes the entry,
// not the list, and is not counted.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qv {

template <class T>
class SavedList {
public:
    SavedList() = default;

    /// A list as read from a file. A capacity below the count is raised to the count.
    static SavedList FromSaved(std::vector<T> items, int32_t capacity, int32_t version) {
        SavedList list;
        list.m_items = std::move(items);
        list.m_capacity = std::max<int64_t>(capacity, static_cast<int64_t>(list.m_items.size()));
        list.m_version = version;
        return list;
    }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T& operator[](std::size_t index) { return m_items[index]; }
    const T& operator[](std::size_t index) const { return m_items[index]; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T>& Items() const { return m_items; }

    void Add(T item) {
        Grow(m_items.size() + 1);
        m_items.push_back(std::move(item));
        Changed();
    }
    /// `index` up to size(); an index past the end appends.
    void Insert(std::size_t index, T item) {
        Grow(m_items.size() + 1);
        if (index > m_items.size()) index = m_items.size();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        Changed();
    }
    void Set(std::size_t index, T item) {
        m_items.at(index) = std::move(item);
        Changed();
    }
    void RemoveAt(std::size_t index) {
        if (index >= m_items.size()) return;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        Changed();
    }
    /// Removes up to `count` entries from `index`; nothing removed counts no change.
    void RemoveRange(std::size_t index, std::size_t count) {
        if (index >= m_items.size() || count == 0) return;
        count = std::min(count, m_items.size() - index);
        const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(index);
        m_items.erase(first, first + static_cast<std::ptrdiff_t>(count));
        Changed();
    }
    /// Empties the list; the capacity stays.
    void Clear() {
        m_items.clear();
        Changed();
    }

    /// Length of the stored array: 0 for a new list, then 4, doubling as entries are added.
    int64_t Capacity() const { return m_capacity; }
    /// Changes made to the list, wrapping like a 32-bit counter.
    int32_t Version() const { return m_version; }

    bool operator==(const SavedList&) const = default;

private:
    void Grow(std::size_t needed) {
        if (static_cast<int64_t>(needed) <= m_capacity) return;
        int64_t capacity = m_capacity == 0 ? 4 : m_capacity * 2;
        if (capacity < static_cast<int64_t>(needed)) capacity = static_cast<int64_t>(needed);
        m_capacity = capacity;
    }
    void Changed() { m_version = static_cast<int32_t>(static_cast<uint32_t>(m_version) + 1u); }

    std::vector<T> m_items;
    int64_t m_capacity = 0;
    int32_t m_version = 0;
};

}  // namespace qv
