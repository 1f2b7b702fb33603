#pragma once
// Sprite toggles: an image that shows one of two sprites (SpriteReplace), a group of them of
// which one is on at a time (Radio), and an image stepping through a list (SpriteReplaceCycle).
// A TouchButton on the same node keeps its hands off the sprite; a Radio or a cycle with one
// turns on, or steps, when pressed.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qv {

class UiImage;

class SpriteReplace : public Component {
public:
    std::string OnSprite;
    std::string OffSprite;
    bool StartsOn = false;

    /// The image shows OnSprite.
    bool Check() const;
    bool CurrentValue() const { return Check(); }
    void SetCheck(bool on);
    void Swap();
    void Swap(bool on) { SetCheck(on); }
    /// Nothing happens while the image or the sprite is missing.
    virtual void SwitchToOnSprite();
    virtual void SwitchToOffSprite();

    void Awake() override;

protected:
    UiImage* Image() const;
    /// The TouchButton on this node, told not to restore its sprite; null when none.
    class TouchButton* ClaimButton();

private:
    mutable Ref<UiImage> m_image;
};

class Radio : public SpriteReplace {
public:
    std::string GroupName;

    using SpriteReplace::SetCheck;
    /// Also switches every other radio of the group off.
    void SwitchToOnSprite() override;
    /// Turns `radio` on and the rest of this one's group off, when it is of the same group.
    void SetCheck(Radio* radio);
    /// The first radio of the group (this one included) that is on, or null.
    Radio* GetCheck() const;
    /// The other radios of the group, active in the scene now; empty for an empty name.
    std::vector<Radio*> Group() const;

    void Awake() override;
};

class SpriteReplaceCycle : public Component {
public:
    std::vector<std::string> Sprites;
    int StartIndex = 0;

    int CurrentIndex() const { return m_index; }
    /// The next sprite, wrapping to the first after the last.
    void Swap();
    /// Ignored when the image is missing or `index` is outside the list.
    void SwitchToIndex(int index);

    void Awake() override;

private:
    Ref<UiImage> m_image;
    int m_index = 0;
};

}  // namespace qv
