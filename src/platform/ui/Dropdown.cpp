/*
 * Keeps a caption in step with a chosen index and builds the list to pick from at run time, out of
 * copies of a template. The setters and a pick from the list all end in Set, which clamps the
 * index, refreshes the caption and then notifies. Show creates the list and its blocker and
 * records them in m_list and m_blocker; m_list is the open state, and Hide clears both. A press on
 * an item or on the blocker comes back through the dropdown reference each one holds.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qv {

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) m_Options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_Options.clear();
    m_Value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

// With 3 options, 7 becomes 2 and -1 becomes 0; with no options the value is 0. The value is
// stored before the listeners run, so they read the new one.
void Dropdown::Set(int value, bool notify) {
    const int last = std::max(0, static_cast<int>(m_Options.size()) - 1);
    const int v = std::clamp(value, 0, last);
    const bool changed = v != m_Value;
    m_Value = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
    // The index can point at nothing, as with an empty option list; an empty option then blanks
    // the caption and disables the image.
    const bool any = m_Value >= 0 && m_Value < static_cast<int>(m_Options.size());
    const DropdownOption shown = any ? m_Options[static_cast<size_t>(m_Value)] : DropdownOption{};
    if (Text* caption = m_CaptionText.Get()) caption->SetText(shown.m_Text);
    if (UiImage* image = m_CaptionImage.Get()) {
        image->SetSprite(shown.m_Image);
        image->SetEnabled(!shown.m_Image.empty());
    }
}

void Dropdown::Start() {
    if (RectTransform* t = m_Template.Get(); t && t->GetNode()->ActiveSelf()) t->GetNode()->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

Node* Dropdown::ItemTemplate() const {
    RectTransform* t = m_Template.Get();
    return t ? t->GetNode()->FindDescendant("Item") : nullptr;
}

namespace {
// An empty path stands for the root itself, for a text or image that sits on the item node.
Node* FindFrom(Node* root, const std::string& path) { return path.empty() ? root : root->Find(path); }
}  // namespace

void Dropdown::Show() {
    if (!IsInteractable() || IsExpanded()) return;
    Scene* scene = GetScene();
    RectTransform* templateRt = m_Template.Get();
    Node* itemTemplate = ItemTemplate();
    Canvas* root = RectTransform::Of(GetNode())->RootCanvas();
    if (!scene || !templateRt || !itemTemplate || !root) {
        if (!m_warnedNoTemplate)
            Log::Warning("Dropdown '" + GetNode()->Path() + "': " +
                         (!templateRt ? "no template" : !itemTemplate ? "its template has no node named 'Item'" : "no canvas") +
                         "; the list cannot open");
        m_warnedNoTemplate = true;
        return;
    }
    // References into the template do not follow into a copy, so the positions are kept as paths
    // and looked up again in each one.
    Node* templateNode = templateRt->GetNode();
    // Where the item's text and image sit inside the item, to find them in each copy.
    const std::string textPath = m_ItemText ? PathFromRoot(itemTemplate, m_ItemText->GetNode()) : std::string();
    const std::string imagePath = m_ItemImage ? PathFromRoot(itemTemplate, m_ItemImage->GetNode()) : std::string();
    const std::string itemPath = PathFromRoot(templateNode, itemTemplate);

    // The copy starts beside the template, under the same parent, so its rectangle is measured in
    // the same surroundings. It moves to the root canvas only once it has its final size.
    Node* list = scene->Instantiate(*templateNode, templateNode->Parent(), false);
    list->SetName("Dropdown List");
    list->SetActive(true);
    Node* item0 = list->Find(itemPath);
    Node* content = item0->Parent();
    // The copied item serves as the pattern for the rows and stays hidden in the list.
    item0->SetActive(false);
    RectTransform& itemRt = RectTransform::Ensure(*item0);
    const Vec2 firstAt = itemRt.AnchoredPosition();
    const float itemHeight = itemRt.GetRect().height;

    for (size_t i = 0; i < m_Options.size(); ++i) {
        const DropdownOption& option = m_Options[i];
        Node* item = scene->Instantiate(*item0, content, false);
        item->SetName("Item " + std::to_string(i) + ": " + option.m_Text);
        item->SetActive(true);
        if (Node* n = m_ItemText ? FindFrom(item, textPath) : nullptr)
            if (auto* text = n->GetComponent<Text>()) text->SetText(option.m_Text);
        if (Node* n = m_ItemImage ? FindFrom(item, imagePath) : nullptr)
            if (auto* image = n->GetComponent<UiImage>()) {
                image->SetSprite(option.m_Image);
                image->SetEnabled(!option.m_Image.empty());
            }
        if (Node* check = item->FindDescendant("Item Checkmark")) check->SetActive(static_cast<int>(i) == m_Value);
        auto* choice = item->AddComponent<DropdownItem>();
        choice->dropdown = this;
        choice->index = static_cast<int>(i);
        // Rows step down from the pattern's place: with a height of 40 and a first y of -20, row 2
        // lands at -100.
        RectTransform::Ensure(*item).SetAnchoredPosition(firstAt - Vec2{0, itemHeight * static_cast<float>(i)});
    }

    // The content holds the items; a list taller than they need shrinks to them.
    RectTransform* listRt = RectTransform::Of(list);
    if (RectTransform* contentRt = RectTransform::Of(content)) {
        const float needed = itemHeight * static_cast<float>(m_Options.size());
        contentRt->SetSizeWithCurrentAnchors(Axis::Vertical, needed);
        const RectTransform* viewport = content->Parent() == list ? listRt : RectTransform::Of(content->Parent());
        // Three rows of 40 need 120; in a viewport 300 high the extra is 180, and the list loses
        // that much height. When the rows need more than the viewport, extra is negative and the
        // list keeps its size.
        const float extra = (viewport ? viewport->GetRect().height : needed) - needed;
        if (extra > 0) listRt->SetSizeDelta(listRt->SizeDelta() - Vec2{0, extra});
    }

    // The blocker joins the root canvas before the list is moved there, so that the list ends up
    // in front and its items still get their presses.
    Node* blocker = scene->CreateNode("Blocker", root->GetNode());
    RectTransform::Ensure(*blocker).FillParent();
    auto* clear = blocker->AddComponent<Graphic>();
    clear->SetColor({0, 0, 0, 0});
    blocker->AddComponent<DropdownBlocker>()->dropdown = this;
    listRt->SetParentKeepingRect(root->GetNode());

    m_list = list;
    m_blocker = blocker;
}

void Dropdown::Hide() {
    Scene* scene = GetScene();
    if (Node* list = m_list.Get()) {
        // Deactivating first takes the list away at once, whenever the destruction itself takes
        // effect.
        list->SetActive(false);
        if (scene) scene->Destroy(list);
    }
    if (Node* blocker = m_blocker.Get()) {
        blocker->SetActive(false);
        if (scene) scene->Destroy(blocker);
    }
    m_list = nullptr;
    m_blocker = nullptr;
}

// Listeners run while the list is still open. The selection then returns to the dropdown, so
// Return and Escape reach it again after the press on an item.
void Dropdown::Choose(int index) {
    Set(index, true);
    Hide();
    if (Scene* scene = GetScene())
        if (EventSystem* es = EventSystem::Of(*scene)) es->SetSelected(GetNode());
}

void DropdownItem::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = dropdown.Get(); d && IsInteractable()) d->Choose(index);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = dropdown.Get()) d->Hide();
}

}  // namespace qv
