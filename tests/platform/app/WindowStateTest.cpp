/*
 * Checks how the window's size and full-screen flag are stored in a file, how the host reports
 * them, and that the whole game restores and saves them. One fixture works on WindowState alone in
 * a temporary folder, which is removed after each test. The other opens a host and drives it with
 * queued key events and RunFrame before asking for its State. The last test joins both: it writes
 * a state file, runs the game as a child process, ends it with a signal and reads the file again.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/ChildProcess.h"
#include "platform/app/WindowHost.h"
#include "platform/app/WindowState.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

class WindowStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "kestrova-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Read.
    void WriteFile(const std::string& text) const { std::ofstream(dir / WindowState::kFileName) << text; }

    fs::path dir;
};

TEST_F(WindowStateFile, KeepsTheSizeAndFullScreenAcrossRuns) {
    std::string warning;
    WindowState none = WindowState::Read(dir, warning);
    EXPECT_EQ(warning, "") << "no file yet is the first start, not a fault";
    EXPECT_EQ(none.width, WindowState{}.width);
    EXPECT_FALSE(none.fullScreen);

    WindowState state{.width = 900, .height = 500, .fullScreen = true};
    std::string error;
    ASSERT_TRUE(state.Write(dir / "new", error)) << error << " (the data folder is made when missing)";
    WindowState read = WindowState::Read(dir / "new", warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(read.width, 900);
    EXPECT_EQ(read.height, 500);
    EXPECT_TRUE(read.fullScreen);
    // A successful write must leave no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(dir / "new" / (std::string(WindowState::kFileName) + ".tmp")));

    // The folder has the state file's name and is not empty, so a file cannot be moved over it.
    // Write must report this through its result and the error text.
    fs::create_directories(dir / "blocked" / WindowState::kFileName / "inside");
    EXPECT_FALSE(state.Write(dir / "blocked", error)) << "a folder in the file's place cannot be replaced";
    EXPECT_NE(error, "");
}

TEST_F(WindowStateFile, WrongValuesKeepTheirDefaultsAndSaySo) {
    struct Case {
        const char* name;
        const char* text;
        int width, height;
        bool fullScreen;
    };
    const WindowState d;
    // Every row must give a warning that names the file. The two sides stand or fall together: one
    // bad side puts both back to their defaults, while fullScreen is judged by itself and can
    // survive, as in the third row. The value 4294967297 is 2^32 + 1, which would turn into a
    // believable 1 if it were cut to 32 bits before the range check.
    const Case cases[] = {
        {"not JSON", "{width", d.width, d.height, false},
        {"not an object", "[900, 500]", d.width, d.height, false},
        {"a side as text", R"({"width": "900", "height": 500, "fullScreen": true})", d.width, d.height, true},
        {"a side of zero", R"({"width": 0, "height": 500, "fullScreen": false})", d.width, d.height, false},
        {"a side past any screen", R"({"width": 4294967297, "height": 500, "fullScreen": false})", d.width,
         d.height, false},
        {"full screen as a number", R"({"width": 900, "height": 500, "fullScreen": 1})", 900, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.text);
        std::string warning;
        WindowState state = WindowState::Read(dir, warning);
        EXPECT_NE(warning.find(WindowState::kFileName), std::string::npos) << warning;
        EXPECT_EQ(state.width, c.width);
        EXPECT_EQ(state.height, c.height);
        EXPECT_EQ(state.fullScreen, c.fullScreen);
    }
    // Small positive sides are valid values, so unlike a zero they are raised to the minimum
    // without a warning.
    WriteFile(R"({"width": 20, "height": 10, "fullScreen": false})");
    std::string warning;
    WindowState tiny = WindowState::Read(dir, warning);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(tiny.width, WindowState::kMinWidth) << "a window too small to use is raised to the smallest";
    EXPECT_EQ(tiny.height, WindowState::kMinHeight);
}

// The window host on the offscreen driver: its size fits the display, and it knows the size to keep.
class WindowHostState : public ::testing::Test {
protected:
    // Returns false instead of skipping, because GTEST_SKIP returns only from the function it
    // stands in; each test has to make the skip itself.
    bool Open(int width, int height) {
        WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        std::string error;
        if (!host.Open(config, error)) {
            return false;
        }
        host.Attach(engine);
        return true;
    }
    static void PushKey(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.keysym.sym = code;
        // SDL marks the repeated key-downs of a held key with this flag, which the host needs to
        // tell them from a fresh press.
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }

    // Declared before the engine, so it is destroyed after it.
    WindowHost host;
    Engine engine;
};

TEST_F(WindowHostState, ASizeLargerThanTheDisplayIsShrunkToIt) {
    if (!Open(100000, 100000)) {
        GTEST_SKIP() << "no window with an OpenGL ES 3 context here";
    }
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int width = 0, height = 0;
    SDL_GetWindowSize(host.Window(), &width, &height);
    EXPECT_LE(width, usable.w);
    EXPECT_LE(height, usable.h);
    // The state must hold the size the window really got, not the 100000 that was asked for, or
    // the oversized value would be saved.
    EXPECT_EQ(host.State().width, width);
    EXPECT_EQ(host.State().height, height);
}

TEST_F(WindowHostState, FullScreenKeepsTheWindowedSizeToComeBackTo) {
    if (!Open(400, 300)) {
        GTEST_SKIP() << "no window with an OpenGL ES 3 context here";
    }
    // The key-down makes the switch; the key-up in the same frame must not switch back.
    PushKey(SDL_KEYDOWN, SDLK_F11);
    PushKey(SDL_KEYUP, SDLK_F11);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    WindowState covering = host.State();
    EXPECT_TRUE(covering.fullScreen);
    EXPECT_EQ(covering.width, 400) << "the size to restore, not the display's";
    EXPECT_EQ(covering.height, 300);

    PushKey(SDL_KEYDOWN, SDLK_F11);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    EXPECT_FALSE(host.State().fullScreen);
    // The resize goes straight to SDL, as when a user drags the border. The frame after it lets
    // the host take notice before its state is read.
    SDL_SetWindowSize(host.Window(), 500, 350);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    EXPECT_EQ(host.State().width, 500) << "a resized window is kept at its new size";
    EXPECT_EQ(host.State().height, 350);
}

TEST_F(WindowHostState, KeysReachTheGameOnceEachWithoutRepeats) {
    if (!Open(200, 100)) {
        GTEST_SKIP() << "no window with an OpenGL ES 3 context here";
    }
    std::vector<std::pair<Key, bool>> keys;
    host.SetKeyCallback([&keys](Key key, bool down) { keys.emplace_back(key, down); });
    // Of the five events three are passed on: the first press, the release and the back button,
    // which arrives as a second Escape press. The repeat and the unmapped Q are dropped.
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, true);
    PushKey(SDL_KEYDOWN, SDLK_q);  // no game key
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    ASSERT_TRUE(host.RunFrame(engine, 0.016f));
    const std::vector<std::pair<Key, bool>> expected = {
        {Key::escape, true}, {Key::escape, false}, {Key::escape, true}};
    EXPECT_EQ(keys, expected) << "a phone's back button is Escape";
}

// The game itself, in a window on the offscreen driver, opens as the player left it and keeps how
// it is when the player closes it (SDL turns the termination signal into a close).
TEST_F(WindowStateFile, TheGameOpensAsLeftAndKeepsItWhenClosed) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / WindowState::kFileName)
        << R"({"width": 640, "height": 400, "fullScreen": true})";
    test::ChildProcess game(dir, {"--data-dir", (dir / "data").string()});
    // The appearance of this file is the sign that the game is running. The signal and the wait
    // come before any assertion, since a failed one would leave the test with the child still to
    // be ended.
    bool started = game.AwaitFile(dir / "data" / "prefs.sqlite", 60);
    game.Signal(SIGTERM);
    test::ChildProcess::Outcome outcome = game.Wait();
    // Checked before the start result, because a machine that cannot open a window also fails to
    // start the game and should skip, not fail.
    if (outcome.err.find("no window can be opened") != std::string::npos) {
        GTEST_SKIP() << outcome.err;
    }
    ASSERT_TRUE(started) << "the game did not start: " << outcome.err;
    ASSERT_TRUE(outcome.exited && outcome.code == 0) << outcome.err;
    // Both sides are parsed, so differences in spacing do not matter.
    Json kept = Json::parse(test::ChildProcess::ReadAll(dir / "data" / WindowState::kFileName));
    EXPECT_EQ(kept, Json::parse(R"({"width": 640, "height": 400, "fullScreen": true})"));
}

}  // namespace
