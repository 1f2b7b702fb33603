#pragma once
// AdvertCard: what the offline advert service shows for a "video": a card over everything with
// a picture of the game's own art that gently bobs and changes, a bar of the time played, and a
// close button that appears after a few seconds. The screen behind it is dimmed and takes no
// touches while the card is up. The component also steps the service's pending loads; it lives
// on a persistent node "AdvertSdk" that the service adds to the running scene when first needed.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace qv {

class Button;
class Node;
class RectTransform;
class UiImage;

class AdvertCard : public Component {
public:
    /// Adds the node and its component to the running scene when missing (no scene: nothing).
    static void EnsureRunner();
    /// Builds the card on the screen; Close takes it away (both safe without a scene).
    static void Open();
    static void Close();

    void Update() override;

private:
    void Build();
    void Tear();
    void Animate();

    Ref<Node> m_card;
    Ref<RectTransform> m_picture;
    Ref<UiImage> m_pictureImage;
    Ref<UiImage> m_bar;
    Ref<Node> m_close;
    float m_time = 0;
    int m_artIndex = -1;
};

}  // namespace qv
