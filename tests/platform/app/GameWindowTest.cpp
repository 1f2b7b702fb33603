// The desktop window's own keys: Escape quits, except while a text field is being edited
// (there it gives the old text back).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "AppTestSupport.h"
#include "platform/window/GameWindow.h"

namespace qv::test {
namespace {

void PressEscape(GameWindow& window) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    window.PollEvents();
}

TEST(GameWindowTest, EscapeQuitsUnlessATextFieldIsEditing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display in tests
    TestHarness h;
    LaunchOptions options;
    options.headless = false;
    auto app = MakeTestApplication(h, options);
    app->MakeCurrent();
    auto window = GameWindow::Create(*app, h.GetScene());
    ASSERT_NE(window, nullptr);

    SDL_StartTextInput();
    PressEscape(*window);
    EXPECT_FALSE(app->QuitRequested()) << "Escape in a text field closed the game";

    SDL_StopTextInput();
    PressEscape(*window);
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace qv::test
