#pragma once
// Dropdown: shows its chosen option (text and image); pressing it opens a list of every option
// over the rest of the interface, and choosing one sets the value and closes the list. A press
// outside the list closes it without a choice.
//
// The list is made from the template (an inactive node, usually a child of the dropdown) that
// holds a node named "Item": one copy of the item per option, stacked downwards, with the item
// text and image filled in; a child "Item Checkmark" of an item shows on the chosen one. The
// list is moved to the top of its root canvas (drawn over everything) in front of a clear
// full-screen blocker that catches presses outside it.

#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qv {

class UiImage;
class Node;
class RectTransform;
class Text;

struct DropdownOption {
    std::string m_Text;
    std::string m_Image;  ///< sprite name; empty: none
    constexpr bool operator==(const DropdownOption&) const = default;
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    Ref<RectTransform> m_Template;
    Ref<Text> m_CaptionText;
    Ref<UiImage> m_CaptionImage;
    Ref<Text> m_ItemText;   ///< inside the template's item
    Ref<UiImage> m_ItemImage;  ///< inside the template's item
    int m_Value = 0;
    std::vector<DropdownOption> m_Options;

    UiEvent<int> onValueChanged;

    const std::vector<DropdownOption>& Options() const { return m_Options; }
    void AddOptions(const std::vector<DropdownOption>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    int Value() const { return m_Value; }
    /// Clamped to the options; runs onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    /// Shows the chosen option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    /// The open list's node (null when closed).
    Node* List() const { return m_list.Get(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
    void OnCancel(BaseEventData& data) override;
    void Start() override;
    void OnDisable() override;

private:
    friend class DropdownItem;
    void Choose(int index);
    void Set(int value, bool notify);
    Node* ItemTemplate() const;

    Ref<Node> m_list;
    Ref<Node> m_blocker;
    bool m_warnedNoTemplate = false;
};

/// One option in an open list (added by the dropdown).
class DropdownItem : public Selectable, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void OnPointerClick(PointerEventData& data) override;
};

/// The clear screen behind an open list (added by the dropdown).
class DropdownBlocker : public Component, public IPointerClickHandler {
public:
    Ref<Dropdown> dropdown;
    void OnPointerClick(PointerEventData& data) override;
};

/// JSON form {"text": "...", "image": "sprite name"}.
template <>
struct FieldCodec<DropdownOption> : FieldCodecBase<DropdownOption> {
    static std::string Read(const nlohmann::json& j, DropdownOption& v, FieldReadContext&) {
        if (j.is_string()) {
            v = {j.get<std::string>(), {}};
            return {};
        }
        if (!j.is_object()) return "expected {\"text\": ..., \"image\": ...}";
        const auto text = j.find("text");
        const auto image = j.find("image");
        if ((text != j.end() && !text->is_string()) || (image != j.end() && !image->is_string()))
            return "expected text and image as strings";
        v.m_Text = text != j.end() ? text->get<std::string>() : std::string();
        v.m_Image = image != j.end() ? image->get<std::string>() : std::string();
        return {};
    }
    static nlohmann::json Write(const DropdownOption& v, const FieldWriteContext&) {
        return {{"text", v.m_Text}, {"image", v.m_Image}};
    }
};

}  // namespace qv
