#pragma once
// ConsoleWindow: the debug console's window, drawn by the immediate-mode interface (Dear ImGui)
// through our own renderer, so it shows in the game window and in headless screenshots alike.
// It reads the pointer from the scene's Input and draws as the renderer's topmost overlay.
//
//   ConsoleWindow window(scene);
//   // each frame while the console shows:
//   if (window.Draw(layout, entries)) ...   // true: its clear button was pressed
//   // when it hides:
//   window.Hide();                           // nothing is drawn or computed from then on
//
// Nothing happens, and nothing is allocated, until the first Draw. Main thread only.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace qv {

class Scene;

struct ConsoleEntry {
    std::string_view message;
    std::string_view stackTrace;  ///< drawn after two blanks when not empty
    Color color;
};

struct ConsoleLayout {
    std::string title;
    int windowId = 0;
    std::string clearLabel;
    std::string clearTooltip;
    /// The window's rectangle, top-left origin in screen pixels. The first Draw places the window
    /// there; afterwards Draw writes back where the player has dragged it.
    RectF windowRect;
    /// Height of the strip at the window's top that drags it.
    float titleBarHeight = 20;
};

class ConsoleWindow {
public:
    explicit ConsoleWindow(Scene& scene);
    ~ConsoleWindow();
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    /// One pass of the interface: the window, its scrolling list of entries (top first) and the
    /// clear button. Returns true when the clear button was pressed in this pass.
    bool Draw(ConsoleLayout& layout, std::span<const ConsoleEntry> entries);
    /// Stops drawing until the next Draw.
    void Hide();
    bool Shown() const { return m_shown; }
    /// Triangles' vertices of the last pass (what the overlay draws).
    int LastVertexCount() const { return m_lastVertices; }

private:
    struct Gui;
    void FeedInput();
    void DrawOverlay();

    Scene& m_scene;
    std::unique_ptr<Gui> m_gui;
    int m_overlay = 0;
    bool m_shown = false;
    bool m_placed = false;
    int m_lastVertices = 0;
};

}  // namespace qv
