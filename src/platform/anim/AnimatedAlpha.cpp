/*
 * Keeps the opacity that animations give nodes in a table indexed by handle slot. WriteAlpha
 * clamps the value and passes it to the current writer; AnimatedAlphaOf reads the table alone, not
 * what another writer stores elsewhere.
 */
#include "platform/anim/AnimatedAlpha.h"

#include <vector>

#include "platform/scene/Node.h"

namespace qv {

namespace {

struct AlphaEntry {
    uint32_t generation = 0;  ///< the node's handle generation; 0 for none
    float alpha = 1;
};

/// Indexed by the node's handle slot, which every object has.
std::vector<AlphaEntry>& Table() {
    static std::vector<AlphaEntry> table;
    return table;
}

void WriteToTable(Node& node, float alpha) {
    auto& table = Table();
    const uint32_t slot = node.HandleSlot();
    if (table.size() <= slot) table.resize(slot + 1);
    table[slot] = {node.HandleGeneration(), alpha};
}

AlphaWriter g_writer = &WriteToTable;

}  // namespace

void WriteAlpha(Node& node, float alpha) { g_writer(node, alpha < 0 ? 0 : alpha > 1 ? 1 : alpha); }

void SetAlphaWriter(AlphaWriter writer) { g_writer = writer ? writer : &WriteToTable; }

float AnimatedAlphaOf(const Node& node) {
    const auto& table = Table();
    const uint32_t slot = node.HandleSlot();
    // The entry may have been written for an earlier node in the same slot; its generation then
    // differs, and this node reads as 1.
    if (slot >= table.size() || table[slot].generation != node.HandleGeneration()) return 1;
    return table[slot].alpha;
}

}  // namespace qv
