#include "platform/render/WorldDrawable.h"

namespace qv {

namespace {

/// Never freed: a template kept in a static may destroy its drawables after main returns.
std::vector<WorldDrawable*>& List() {
    static auto* list = new std::vector<WorldDrawable*>();
    return *list;
}

uint64_t g_pass = 0;

}  // namespace

WorldDrawable::WorldDrawable() {
    m_listIndex = List().size();
    List().push_back(this);
}

WorldDrawable::~WorldDrawable() {
    auto& list = List();
    list[m_listIndex] = list.back();  // swap-remove: the order is not used
    list[m_listIndex]->m_listIndex = m_listIndex;
    list.pop_back();
}

bool WorldDrawable::IsVisible() const { return m_drawnPass != 0 && m_drawnPass == g_pass; }

const std::vector<WorldDrawable*>& WorldDrawable::All() { return List(); }

uint64_t WorldDrawable::CurrentPass() { return g_pass; }

void WorldDrawable::BeginPass() { ++g_pass; }

}  // namespace qv
