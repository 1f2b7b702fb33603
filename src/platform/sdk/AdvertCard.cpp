/*
 * Shows on screen the play state that AdvertSdk keeps. Open makes sure the persistent runner
 * component exists and has it build the card's nodes. Each Update steps the service first, then
 * either removes a card that is no longer playing or animates it. The buttons only call into
 * AdvertSdk, which takes the card away through Close, so the decision to end a video stays with
 * the service.
 */
#include "platform/sdk/AdvertCard.h"

#include <cmath>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSprites.h"
#include "platform/uirender/GeneratedSprites.h"

namespace qv {

namespace {

constexpr const char* kRunnerNode = "AdvertSdk";
constexpr const char* kCardNode = "AdvertCard";
constexpr int kAboveEverything = 32000;  // the card's canvas order: over every screen
constexpr float kArtSeconds = 2.0f;      // each picture of the art list shows this long
constexpr Vec2 kCardSize{820, 1180};
constexpr Vec2 kPictureSize{680, 760};

Ref<AdvertCard>& Runner() {
    static Ref<AdvertCard> runner;
    return runner;
}

// Anchors and pivot all sit in the middle, so the position is an offset from the parent's centre.
RectTransform* Place(Scene& scene, Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* node = scene.CreateNode(name, parent);
    auto* rt = node->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

UiImage* Picture(RectTransform* rt, const std::string& sprite, Color color) {
    auto* image = rt->GetNode()->AddComponent<UiImage>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

// Runs once per process. Build calls it before making the images that use these sprite names.
void MakeShapes() {
    static bool made = false;
    if (made) return;
    made = true;
    MakeRoundedSprite("advert_card", static_cast<int>(kCardSize.x), static_cast<int>(kCardSize.y), 64, 0);
    MakeRoundedSprite("advert_bar", 600, 36, 18, 0);
    MakeRoundedSprite("advert_close", 140, 140, 70, 8);
    MakeRoundedSprite("advert_dim", 64, 64, 0, 0);
}

}  // namespace

// Without a current scene no runner is made, and Open then shows nothing.
void AdvertCard::EnsureRunner() {
    if (Runner()) return;
    Scene* scene = Scene::Current();
    if (!scene) return;
    Node* node = scene->CreateNode(kRunnerNode);
    node->SetPersistent(true);
    Runner() = node->AddComponent<AdvertCard>();
}

void AdvertCard::Open() {
    EnsureRunner();
    if (AdvertCard* runner = Runner().Get()) runner->Build();
}

void AdvertCard::Close() {
    if (AdvertCard* runner = Runner().Get()) runner->Tear();
}

void AdvertCard::Update() {
    // Stepping comes first because it can finish loads and videos, and the lines below should see
    // the result in the same frame. Unscaled time keeps the advert running while the game's time
    // scale is 0.
    AdvertSdk::Step(Time::unscaledDeltaTime());
    if (m_card && !AdvertSdk::CardShowing()) Tear();
    if (m_card) Animate();
}

// Removes any earlier card first, so one runner never has two cards up.
void AdvertCard::Build() {
    Tear();
    Scene* scene = GetScene();
    if (!scene) return;
    MakeShapes();
    Node* root = scene->CreateNode(kCardNode);
    root->SetPersistent(true);
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetSortingOrder(kAboveEverything);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1);
    m_card = root;

    // The dim backdrop is a raycast target: taps on it stop here, not in the game behind.
    auto* dim = Place(*scene, root, "Dim", {}, {});
    dim->FillParent();
    Picture(dim, "advert_dim", {0, 0, 0, 0.6f});

    auto* card = Place(*scene, root, "Card", {0, 0}, kCardSize);
    Picture(card, "advert_card", Color::FromBytes(0xFF, 0xF4, 0xE0));
    m_picture = Place(*scene, card->GetNode(), "Picture", {0, 90}, kPictureSize);
    m_pictureImage = Picture(m_picture.Get(), "advert_card", Color::FromBytes(0x2E, 0xC4, 0xB6));
    m_pictureImage->GetNode()->AddComponent<Button>()->onClick.AddListener([] { AdvertSdk::ClickCard(); });
    // No art has index -1, so the first Animate sets a picture even when its index is 0.
    m_artIndex = -1;

    auto* track = Place(*scene, card->GetNode(), "Bar", {0, -440}, {600, 36});
    Picture(track, "advert_bar", Color::FromBytes(0xC4, 0xCC, 0xD6));
    auto* fillRect = Place(*scene, track->GetNode(), "Fill", {}, {});
    fillRect->FillParent();
    m_bar = Picture(fillRect, "advert_bar", Color::FromBytes(0xFF, 0xC2, 0x33));
    m_bar->m_Type = UiImage::Type::Filled;
    m_bar->SetFillAmount(0);

    // The offset is (370, 550) from the card's centre. With a half size of 70 the button reaches
    // 30 units past the card's edge on both axes.
    auto* close = Place(*scene, card->GetNode(), "Close", {kCardSize.x / 2 - 40, kCardSize.y / 2 - 40}, {140, 140});
    Picture(close, "advert_close", Color::FromBytes(0xFF, 0x6B, 0x9A));
    close->GetNode()->AddComponent<Button>()->onClick.AddListener([] { AdvertSdk::CloseCard(); });
    auto* cross = Place(*scene, close->GetNode(), "Text", {}, {});
    cross->FillParent();
    auto* label = cross->GetNode()->AddComponent<Text>();
    label->SetText("X");
    label->SetFont("English");
    label->SetFontSize(80);
    label->SetColor({1, 1, 1, 1});
    label->SetAlignment(TextAnchor::MiddleCenter);
    // The label takes no raycasts, so taps on the X reach the button under it.
    label->SetRaycastTarget(false);
    m_close = close->GetNode();
    m_close->SetActive(false);
    m_time = 0;
    // Sets the bar, close button and picture now instead of leaving them at their initial values
    // until the next Update.
    Animate();
}

// Only m_card is cleared. Update tests it before animating, so the other handles are not used
// again until Build replaces them.
void AdvertCard::Tear() {
    if (Node* card = m_card.Get())
        if (Scene* scene = GetScene()) scene->Destroy(card);
    m_card = nullptr;
}

void AdvertCard::Animate() {
    m_time += Time::unscaledDeltaTime();
    if (m_bar) m_bar->SetFillAmount(AdvertSdk::PlayedFraction());
    if (m_close) m_close->SetActive(AdvertSdk::CloseButtonShowing());
    if (RectTransform* picture = m_picture.Get()) {
        // A gentle bob and breath, so the card is alive without flashing.
        picture->SetAnchoredPosition({0, 90 + 18 * std::sin(m_time * 2.4f)});
        const float s = 1 + 0.03f * std::sin(m_time * 3.1f);
        picture->GetNode()->SetLocalScale({s, s, 1});
    }
    const auto& art = AdvertSdk::Options().cardArt;
    if (art.empty() || !m_pictureImage) return;
    // With three pictures, a time of 7 seconds gives 7 / 2 = 3, and 3 % 3 = 0, so the first one
    // shows again. The check for an empty list above keeps the divisor from being 0.
    const int index = static_cast<int>(m_time / kArtSeconds) % static_cast<int>(art.size());
    if (index == m_artIndex) return;
    // Stored before the lookup, so a name without a sprite is not looked up every frame; the
    // previous picture stays up meanwhile.
    m_artIndex = index;
    if (const auto sprite = LookUpUiSprite(art[index])) {
        m_pictureImage->SetSprite(art[index], *sprite);
        m_pictureImage->SetColor({1, 1, 1, 1});
        m_pictureImage->m_PreserveAspect = true;
    }
}

}  // namespace qv
