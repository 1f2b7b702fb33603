#include "platform/scene/Object.h"

#include <vector>

namespace qv {

namespace {

struct Slot {
    uint32_t generation = 1;
    bool used = false;
};

struct HandleTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextInstanceId = 1;
};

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
        m_slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[m_slot].used = true;
    m_generation = t.slots[m_slot].generation;
}

Object::~Object() {
    auto& t = Table();
    t.slots[m_slot].used = false;
    ++t.slots[m_slot].generation;
    t.freeSlots.push_back(m_slot);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const auto& slots = Table().slots;
    return slot < slots.size() && slots[slot].used && slots[slot].generation == generation;
}

}  // namespace qv
