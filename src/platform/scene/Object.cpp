#include "platform/scene/Object.h"

#include <vector>

namespace qv {

// Generations count up from 1 and skip 0, which marks a free slot in the live table.
struct HandleTable {
    std::vector<uint32_t> live;        ///< generation of the object in each slot, 0 when free
    std::vector<uint32_t> next;        ///< generation the next object in each slot gets
    std::vector<uint32_t> freeSlots;
    uint64_t nextInstanceId = 1;

    void Publish() {
        Object::s_generations = live.data();
        Object::s_slotCount = live.size();
    }
};

namespace {
HandleTable& Table() {
    static HandleTable table;
    return table;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    m_instanceId = t.nextInstanceId++;
    if (!t.freeSlots.empty()) {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        m_slot = static_cast<uint32_t>(t.live.size());
        t.live.push_back(0);
        t.next.push_back(1);
        t.Publish();
    }
    m_generation = t.next[m_slot];
    t.live[m_slot] = m_generation;
}

Object::~Object() {
    auto& t = Table();
    t.live[m_slot] = 0;
    uint32_t& next = t.next[m_slot];
    next = next + 1 == 0 ? 1 : next + 1;
    t.freeSlots.push_back(m_slot);
}

}  // namespace qv
