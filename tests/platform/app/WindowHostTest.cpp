/*
 * Runs a real window host and engine together and checks what passes between them: screen size,
 * pointer input, focus, quitting, drawing and frame time. The fixture opens a window, records
 * pointer callbacks in a list and attaches the engine. Tests then place events in SDL's queue or
 * change the engine's screen settings, and call RunFrame, which is the step that drains the queue
 * and applies the requests. So the order is push or request first, RunFrame second, then look at
 * the recorded events or the engine. SDL's event queue belongs to the whole process, so every open
 * host shares it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/WindowHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace kestrova;

namespace {

// One call of the pointer callback, kept in arrival order so that tests can compare positions in
// the list.
struct PointerEvent {
    int finger;
    PointerPhase phase;
    float x, y;
};

// A 200 x 100 window; with SDL_VIDEODRIVER=offscreen it needs no display.
class WindowHostRuns : public ::testing::Test {
protected:
    void SetUp() override {
        WindowConfig config;
        config.width = 200;
        config.height = 100;
        config.vsync = false;
        std::string error;
        // A skip raised in SetUp also keeps the test body from running, so the tests can use the
        // host without checking that it opened.
        if (!host.Open(config, error)) {
            GTEST_SKIP() << "no window with an OpenGL ES 3 context here: " << error;
        }
        host.SetPointerCallback([this](int finger, PointerPhase phase, float x, float y) {
            events.push_back({finger, phase, x, y});
        });
        host.Attach(engine);
    }

    // Only queues the event; nothing reaches the callback until the next RunFrame. Motion and
    // button events use different members of the SDL_Event union, so the type decides which one is
    // filled.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, with y growing downwards,
    // unlike the whole pixels of the mouse events.
    static void PushTouch(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    WindowHost host;
    Engine engine;  // declared later, so destroyed before the host, as the host requires
    std::vector<PointerEvent> events;
};

TEST_F(WindowHostRuns, KeepsTheScreenSizeAndAppliesResolutionRequests) {
    EXPECT_EQ(engine.GetScreen().Width(), 200);
    EXPECT_EQ(engine.GetScreen().Height(), 100);

    // The request is only stored here; the checks on the window and screen hold after the next
    // RunFrame has applied it.
    engine.GetScreen().SetResolution(120, 60, true);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    EXPECT_EQ(engine.GetScreen().Width(), 120) << "full screen draws the game's resolution, scaled";
    EXPECT_EQ(engine.GetScreen().Height(), 60);
    EXPECT_TRUE(engine.GetScreen().FullScreen());
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(host.Window(), &windowWidth, &windowHeight);
    EXPECT_EQ(windowWidth, 200) << "a desktop window keeps its size";
    EXPECT_EQ(windowHeight, 100);

    engine.GetScreen().SetResolution(160, 90, false);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    EXPECT_EQ(engine.GetScreen().Width(), 160) << "a window takes the requested size";
    EXPECT_EQ(engine.GetScreen().Height(), 90);
}

TEST_F(WindowHostRuns, MouseIsFingerZeroInPixelsFromTheBottomLeft) {
    PushMouse(SDL_MOUSEMOTION, 5, 5);  // no button held: not a pointer
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PushMouse(SDL_MOUSEMOTION, 30, 40);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 40);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_EQ(events[0].phase, PointerPhase::kDown);
    // The half is the centre of the pixel: x 10 becomes 10.5, and y 20 from the top becomes 100 -
    // 20.5 = 79.5 from the bottom.
    EXPECT_NEAR(events[0].x, 10.5f, 0.01f);
    EXPECT_NEAR(events[0].y, 100 - 20.5f, 0.01f);
    EXPECT_EQ(events[1].phase, PointerPhase::kMove);
    EXPECT_EQ(events[2].phase, PointerPhase::kUp);
    EXPECT_NEAR(events[2].y, 100 - 40.5f, 0.01f);
}

TEST_F(WindowHostRuns, TouchesAreNumberedFingersThatReuseFreedNumbers) {
    // Finger 0 belongs to the mouse, so touches count from 1. Here 77 takes 1 and 91 takes 2;
    // lifting 77 frees 1, and 12 then gets that lowest free number rather than 3.
    PushTouch(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    PushTouch(SDL_FINGERDOWN, 91, 0.5f, 0.5f);
    PushTouch(SDL_FINGERUP, 77, 0.25f, 0.75f);
    PushTouch(SDL_FINGERDOWN, 12, 1.0f, 0.0f);
    PushTouch(SDL_FINGERMOTION, 5, 0.1f, 0.1f);  // never went down here: ignored
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].finger, 1);
    // Fractions are scaled to the 200 x 100 window and y is flipped: 0.25 * 200 = 50 and (1 -
    // 0.75) * 100 = 25.
    EXPECT_FLOAT_EQ(events[0].x, 50);
    EXPECT_FLOAT_EQ(events[0].y, 25);
    EXPECT_EQ(events[1].finger, 2);
    EXPECT_EQ(events[2].finger, 1);
    EXPECT_EQ(events[2].phase, PointerPhase::kUp);
    EXPECT_EQ(events[3].finger, 1) << "the lifted finger's number is free again";
    EXPECT_FLOAT_EQ(events[3].y, 100);
}

TEST_F(WindowHostRuns, EndsWhenTheWindowClosesOrTheGameQuits) {
    EXPECT_TRUE(host.RunFrame(engine, 0.016f));
    // Taken after a frame that ran, so an equal count later proves that the refused RunFrame did
    // not advance the engine.
    uint64_t frames = engine.GetTime().FrameCount();
    engine.Scenes().Quit();
    EXPECT_FALSE(host.RunFrame(engine, 0.016f));
    EXPECT_EQ(engine.GetTime().FrameCount(), frames) << "no frame after the quit";

    WindowHost closing;
    std::string error;
    ASSERT_TRUE(closing.Open({}, error)) << error;
    Engine other;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(closing.RunFrame(other, 5.0f));
    EXPECT_TRUE(closing.CloseRequested());
}

// Hears the application's focus changes.
class FocusListener final : public Component {
    KESTROVA_COMPONENT(FocusListener)

public:
    void OnApplicationFocus(bool focused) override { heard.push_back(focused); }
    std::vector<bool> heard;
};

TEST_F(WindowHostRuns, FocusLostMinimisedAndBackgroundReachTheComponentsAsFocusChanges) {
    auto& listener = engine.Scenes().Active().CreateObject("listener").AddComponent<FocusListener>();
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));  // whatever the window itself reported on opening
    // Drops what the opening of the window caused, so that the list below holds just the pushed
    // events.
    listener.heard.clear();
    auto push = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    push(SDL_APP_WILLENTERBACKGROUND, 0);
    push(SDL_APP_DIDENTERFOREGROUND, 0);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    // Each pair of events gives a loss and then a return, so the three pairs must alternate. Two
    // equal values in a row would mean a change was reported twice.
    EXPECT_EQ(listener.heard, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(WindowHostRuns, TheRendererDrawsIntoTheWindowEachFrame) {
    auto& renderer = engine.AddModule(std::make_unique<Renderer>(engine));
    // The renderer must know the window before the first frame that is to draw into it.
    renderer.UseWindow(host.Window());
    engine.Scenes().Active().CreateObject("camera").AddComponent<Camera>();
    engine.GetScreen().SetResolution(100, 50, true);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    EXPECT_EQ(renderer.Stats().drawCalls, 1) << "the sky";
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(renderer.ReadPixels(rgba, width, height, error)) << error;
    // The pixels read back have the size of the 100 x 50 request, not that of the 200 x 100
    // window.
    EXPECT_EQ(width, 100) << "drawn at the game's resolution, then scaled to the window";
}

TEST_F(WindowHostRuns, FrameTimeIsCappedAtATenthOfASecond) {
    // A long pause must not become one huge step: 3 seconds go in and 0.1 comes out, even in the
    // unscaled time.
    ASSERT_TRUE(host.RunFrame(engine, 3.0f));
    EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.1f);
}

}  // namespace
