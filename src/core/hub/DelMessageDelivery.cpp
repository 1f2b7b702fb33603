/*
 * Builds, joins, cuts and runs lists of callbacks held through a shared pointer to const. A list
 * is never edited once stored: Add and Remove build another and swap the pointer, so copies can
 * share one list. Comparison and removal go by Identity, because the std::function inside a
 * callback can't be compared.
 */
#include "core/hub/DelMessageDelivery.h"

namespace qv {

DelMessageDelivery DelMessageDelivery::Single(Identity id, Function function) {
    DelMessageDelivery d;
    auto list = std::make_shared<List>();
    list->push_back({std::move(id), std::move(function)});
    d.m_callbacks = std::move(list);
    return d;
}

DelMessageDelivery DelMessageDelivery::FromFunction(void (*function)(IMessage&)) {
    // A null function gives an empty delivery, which Add ignores and Remove answers with false.
    if (!function) return {};
    return Single({nullptr, OperationKey(function)}, function);
}

DelMessageDelivery DelMessageDelivery::Make(const void* receiver, std::string key, Function function) {
    if (!function) return {};
    // The prefix sets explicit keys apart from operation keys, which start with a type name.
    return Single({receiver, "key#" + key}, std::move(function));
}

std::vector<DelMessageDelivery::Identity> DelMessageDelivery::Identities() const {
    std::vector<Identity> out;
    if (m_callbacks)
        for (const Callback& c : *m_callbacks) out.push_back(c.id);
    return out;
}

void DelMessageDelivery::Add(const DelMessageDelivery& other) {
    if (other.Empty()) return;
    if (Empty()) {
        // Sharing the other list is enough here, as neither side will alter it.
        m_callbacks = other.m_callbacks;
        return;
    }
    auto list = std::make_shared<List>(*m_callbacks);
    list->insert(list->end(), other.m_callbacks->begin(), other.m_callbacks->end());
    m_callbacks = std::move(list);
}

bool DelMessageDelivery::Remove(const DelMessageDelivery& other) {
    const size_t count = Count();
    const size_t run = other.Count();
    // Past this test both lists are non-null, so they can be dereferenced below.
    if (run == 0 || run > count) return false;
    const List& mine = *m_callbacks;
    const List& theirs = *other.m_callbacks;
    // Tries the latest possible start first and counts down to 0 without the unsigned index
    // wrapping. Removing [b, a] from [a, b, a, b] tries start 2, fails, matches at start 1 and
    // leaves [a, b].
    for (size_t start = count - run + 1; start-- > 0;) {
        bool match = true;
        for (size_t i = 0; i < run && match; ++i) match = mine[start + i].id == theirs[i].id;
        if (!match) continue;
        auto list = std::make_shared<List>();
        list->reserve(count - run);
        list->insert(list->end(), mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(start));
        list->insert(list->end(), mine.begin() + static_cast<std::ptrdiff_t>(start + run), mine.end());
        m_callbacks = list->empty() ? nullptr : std::move(list);
        return true;
    }
    return false;
}

void DelMessageDelivery::operator()(IMessage& message) const {
    const std::shared_ptr<const List> list = m_callbacks;  // survives changes made by callbacks
    if (!list) return;
    for (const Callback& c : *list) c.function(message);
}

// Two deliveries made separately are equal if their identities agree in order, and two empty ones
// are equal.
bool DelMessageDelivery::operator==(const DelMessageDelivery& other) const {
    if (Count() != other.Count()) return false;
    for (size_t i = 0; i < Count(); ++i)
        if (!((*m_callbacks)[i].id == (*other.m_callbacks)[i].id)) return false;
    return true;
}

}  // namespace qv
