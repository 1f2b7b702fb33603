#pragma once
// Helpers for interface tests: a headless harness whose screen is the 1080 x 1920 reference
// (one canvas unit is one pixel), rectangles made in one call, a recorder of handler calls and
// a draw context that writes down what it is asked to draw.

#include <string>
#include <vector>

#include "harness/TestHarness.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiDrawContext.h"

namespace qv::test {

inline LaunchOptions ScreenOf(int w, int h) {
    LaunchOptions o;
    o.windowWidth = w;
    o.windowHeight = h;
    return o;
}

/// Harness + a root canvas with a scaler, at 1080 x 1920 unless told otherwise.
struct UiScene {
    explicit UiScene(int width = 1080, int height = 1920) : h(ScreenOf(width, height)) {
        RegisterUiComponents();
        canvasNode = h.GetScene().CreateNode("Canvas");
        canvasNode->AddComponent<CanvasScaler>();
        canvas = canvasNode->AddComponent<Canvas>();
    }
    Scene& scene() { return h.GetScene(); }
    EventSystem& events() { return *EventSystem::Of(h.GetScene()); }

    TestHarness h;
    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
};

/// A node with a RectTransform: anchored at `anchor` (min = max), pivot at its centre.
inline RectTransform* MakeRect(Scene& scene, Node* parent, const std::string& name, Vec2 position, Vec2 size,
                               Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    Node* n = scene.CreateNode(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

/// A rectangle with a plain Graphic (a raycast target).
inline Graphic* MakeBox(Scene& scene, Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    return MakeRect(scene, parent, name, position, size)->GetNode()->AddComponent<Graphic>();
}

inline std::vector<std::string>& HandlerLog() {
    static std::vector<std::string> log;
    return log;
}

/// Writes "name.Event" into HandlerLog() for every pointer event it hears.
class EventRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler,
                      public IScrollHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& d) override { Note("Click" + (d.clickCount > 1 ? std::to_string(d.clickCount) : "")); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }
    void OnScroll(PointerEventData&) override { Note("Scroll"); }

private:
    void Note(const std::string& what) { HandlerLog().push_back(GetNode()->Name() + "." + what); }
};

/// Records draw calls as text lines and keeps the last vertices.
class RecordingDrawContext : public UiDrawContext {
public:
    struct Triangles {
        const void* sprite;
        std::vector<UiVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<std::string> calls;
    std::vector<Triangles> meshes;
    std::vector<std::string> texts;
    std::vector<UiTextDraw> textDraws;
    std::vector<Rect> clips;

    void DrawTriangles(const void* sprite, std::span<const UiVertex> v, std::span<const int> i) override {
        meshes.push_back({sprite, {v.begin(), v.end()}, {i.begin(), i.end()}});
        calls.push_back("mesh");
    }
    void DrawText(const UiTextDraw& t) override {
        texts.emplace_back(t.text);
        textDraws.push_back(t);
        textDraws.back().text = {};  // the text itself is in `texts`
        calls.push_back("text:" + std::string(t.text));
    }
    void PushClipRect(const Rect& r) override {
        clips.push_back(r);
        calls.push_back("clip");
    }
    void PopClipRect() override { calls.push_back("unclip"); }
};

}  // namespace qv::test
