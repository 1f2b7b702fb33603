/*
 * Turns SDL window events into queued pointer, wheel, text and key input. ConnectInputToWindow
 * registers a listener on the window and gives Input a pump, so when Input pumps, the window polls
 * SDL and its events come back through Bridge::OnEvent. Positions are converted to window pixels
 * and then to canvas points, and an event whose point maps to nothing is dropped. Finger slots
 * persist between events, because a touch's moves and lift must find the index given at its press.
 */
#include "platform/input/SdlInputBridge.h"

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/input/PointerMapping.h"
#include "platform/window/GameWindow.h"

namespace qv {

namespace {

// Holds references, not ownership: both the Input and the window must outlive the listener that
// uses this object.
struct Bridge {
    Input& input;
    GameWindow& window;
    FingerSlots fingers;

    /// The window's pixels (the renderer's output size would be the canvas texture's while
    /// that is its target).
    Vec2 DrawableSize() const {
        // Without a window the size stays 0 by 0 instead of being read from a null handle.
        int w = 0, h = 0;
        if (window.Window()) SDL_GetWindowSizeInPixels(window.Window(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Size in the units SDL uses for mouse positions, which can differ from pixels on a
    // high-density display.
    Vec2 WindowSize() const {
        int w = 0, h = 0;
        if (window.Window()) SDL_GetWindowSize(window.Window(), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    /// Where the canvas sits in the window right now: a resize is mapped from its first event on.
    Letterbox Box() const {
        const Vec2 size = DrawableSize();
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        const Application* app = Application::Current();
        return app && app->Options().letterbox ? Letterbox::Fit(w, h) : Letterbox::Whole(w, h);
    }
    // Takes both sizes because the mouse arrives in window units while the letterbox is measured
    // in pixels. An empty result means the event has no place on the canvas.
    std::optional<Vec2> Mouse(int x, int y, bool press) const {
        const Vec2 at = WindowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, WindowSize(), DrawableSize());
        return WindowPointToCanvas(at, Box(), press);
    }
    // SDL gives touch positions as fractions of the window, so the pixel size alone is enough to
    // scale them.
    std::optional<Vec2> Touch(float x, float y, bool press) const {
        return WindowPointToCanvas(TouchPointToScreen({x, y}, DrawableSize()), Box(), press);
    }

    // Chooses by key symbol, which follows the keyboard layout, not the physical position. Repeats
    // are not filtered out, so holding backspace queues it again for each repeat event. Typed
    // characters come separately through SDL_TEXTINPUT.
    void OnKey(const SDL_KeyboardEvent& key) {
        switch (key.keysym.sym) {
            case SDLK_BACKSPACE: input.QueueKey(Key::Backspace); break;
            case SDLK_DELETE: input.QueueKey(Key::Delete); break;
            case SDLK_LEFT: input.QueueKey(Key::Left); break;
            case SDLK_RIGHT: input.QueueKey(Key::Right); break;
            case SDLK_HOME: input.QueueKey(Key::Home); break;
            case SDLK_END: input.QueueKey(Key::End); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: input.QueueKey(Key::Return); break;
            case SDLK_ESCAPE: input.QueueKey(Key::Escape); break;
            case SDLK_TAB: input.QueueKey(Key::Tab); break;
            case SDLK_BACKQUOTE: input.QueueKey(Key::BackQuote); break;
            case SDLK_l: input.QueueKey(Key::L); break;
            default: break;
        }
    }

    void OnEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL can also send a touch as mouse events; letting those through would report
                // one touch twice, the second time as finger 0.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const auto at = Mouse(e.button.x, e.button.y, down);  // a press on a bar: nothing
                if (!at) break;
                if (down) input.QueuePointerDown(0, *at, PointerKind::Mouse);
                else input.QueuePointerUp(0, *at, PointerKind::Mouse);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (const auto at = Mouse(e.motion.x, e.motion.y, false))
                    input.QueuePointerMove(0, *at, PointerKind::Mouse);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel reports opposite signs, so a preciseY of 1 is queued as -1. The
                // precise values keep fractions of a notch from smooth-scrolling devices.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                input.QueueWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                break;
            }
            case SDL_FINGERDOWN:
                // A finger that lands on a bar gets no index: its moves and lift are dropped too.
                if (const auto at = Touch(e.tfinger.x, e.tfinger.y, true))
                    input.QueuePointerDown(fingers.Press(e.tfinger.fingerId), *at);
                break;
            case SDL_FINGERMOTION:
                // A negative index marks a finger with no slot, such as one that landed on a bar.
                if (int index = fingers.Find(e.tfinger.fingerId); index >= 0)
                    if (const auto at = Touch(e.tfinger.x, e.tfinger.y, false)) input.QueuePointerMove(index, *at);
                break;
            case SDL_FINGERUP:
                if (int index = fingers.Release(e.tfinger.fingerId); index >= 0)
                    if (const auto at = Touch(e.tfinger.x, e.tfinger.y, false)) input.QueuePointerUp(index, *at);
                break;
            case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
            case SDL_KEYDOWN: OnKey(e.key); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The lifts may go to another window once focus is gone, so the slots and
                    // Input's pointers are reset together; otherwise a finger could stay pressed.
                    fingers.Clear();
                    input.ReleaseAll();
                }
                break;
            default: break;
        }
    }
};

}  // namespace

void ConnectInputToWindow(Input& input, GameWindow& window) {
    // Shared ownership lets the listener keep the bridge, with its finger slots, alive after this
    // function returns. Copies of the lambda would share the same slots.
    auto bridge = std::make_shared<Bridge>(Bridge{input, window, {}});
    window.AddEventListener([bridge](const SDL_Event& e) { bridge->OnEvent(e); });
    input.SetPlatformPump([&window] { window.PollEvents(); });
    input.SetTextInputHook([](bool active) {
        // The hook can be called when SDL's video subsystem is not running; text input belongs to
        // that subsystem, so the request is then ignored.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (active) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
    // SDL starts with text input on; the game asks for it only while a field edits.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace qv
