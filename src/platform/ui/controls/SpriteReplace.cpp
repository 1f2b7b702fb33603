/*
 * The image's current sprite name is the on/off state of a toggle: SpriteReplace and Radio store
 * no flag of their own, so whatever else changes the sprite also changes the answer of Check().
 * Setting, swapping and pressing end in SwitchToOnSprite or SwitchToOffSprite, and Radio overrides
 * the first to turn its group off as well. The cycle instead keeps an index, which moves only
 * together with the sprite. Awake has to run first, since it makes the TouchButton leave the
 * sprite alone and adds the press listeners.
 */
#include "platform/ui/controls/SpriteReplace.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/controls/TouchButton.h"

namespace qv {

// ---- SpriteReplace ------------------------------------------------------------------------------

UiImage* SpriteReplace::Image() const {
    if (!m_image) m_image = GetComponent<UiImage>();
    return m_image.Get();
}

TouchButton* SpriteReplace::ClaimButton() {
    TouchButton* button = GetComponent<TouchButton>();
    if (button) button->ReturnToInitialSpriteAutomatically = false;
    return button;
}

void SpriteReplace::Awake() {
    ClaimButton();
    // The starting sprite is set directly, not through the virtual SwitchToOnSprite, so a Radio
    // that starts on leaves its group as it is.
    if (Image() && !OnSprite.empty() && !OffSprite.empty()) Image()->SetSprite(StartsOn ? OnSprite : OffSprite);
}

bool SpriteReplace::Check() const {
    const UiImage* image = Image();
    return image && !OnSprite.empty() && image->SpriteName() == OnSprite;
}

void SpriteReplace::SetCheck(bool on) {
    if (on == Check()) return;
    if (on)
        SwitchToOnSprite();
    else
        SwitchToOffSprite();
}

void SpriteReplace::Swap() { SetCheck(!Check()); }

void SpriteReplace::SwitchToOnSprite() {
    if (Image() && !OnSprite.empty()) Image()->SetSprite(OnSprite);
}

void SpriteReplace::SwitchToOffSprite() {
    if (Image() && !OffSprite.empty()) Image()->SetSprite(OffSprite);
}

// ---- Radio --------------------------------------------------------------------------------------

void Radio::Awake() {
    SpriteReplace::Awake();
    if (TouchButton* button = ClaimButton()) button->ButtonDown.AddListener([this] { SwitchToOnSprite(); });
}

std::vector<Radio*> Radio::Group() const {
    std::vector<Radio*> group;
    if (GroupName.empty() || !GetScene()) return group;
    for (Radio* radio : GetScene()->FindObjectsOfType<Radio>())
        if (radio != this && radio->GroupName == GroupName) group.push_back(radio);
    return group;
}

void Radio::SwitchToOnSprite() {
    SpriteReplace::SwitchToOnSprite();
    // Radio does not override SwitchToOffSprite, so this cannot come back here and loop. A press
    // runs it even on a radio that is already on, while SetCheck(true) then returns early.
    for (Radio* other : Group()) other->SwitchToOffSprite();
}

void Radio::SetCheck(Radio* radio) {
    if (!radio || radio->GroupName != GroupName) return;
    if (radio == this)
        SwitchToOnSprite();
    else
        radio->SwitchToOnSprite();
}

Radio* Radio::GetCheck() const {
    if (Check()) return const_cast<Radio*>(this);
    for (Radio* radio : Group())
        if (radio->Check()) return radio;
    return nullptr;
}

// ---- SpriteReplaceCycle -------------------------------------------------------------------------

void SpriteReplaceCycle::Awake() {
    if (TouchButton* button = GetComponent<TouchButton>()) {
        button->ReturnToInitialSpriteAutomatically = false;
        button->ButtonDown.AddListener([this] { Swap(); });
    }
    m_image = GetComponent<UiImage>();
    SwitchToIndex(StartIndex);
}

void SpriteReplaceCycle::Swap() {
    if (Sprites.empty()) return;
    // With three sprites, index 1 goes to 2, and from 2 the test 3 < 3 fails and gives 0.
    SwitchToIndex(m_index + 1 < static_cast<int>(Sprites.size()) ? m_index + 1 : 0);
}

void SpriteReplaceCycle::SwitchToIndex(int index) {
    if (!m_image || index < 0 || index >= static_cast<int>(Sprites.size()) || Sprites[index].empty()) return;
    m_image->SetSprite(Sprites[index]);
    m_index = index;
}

}  // namespace qv
