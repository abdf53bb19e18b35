/*
 * Drives a running engine through its text protocol, where each line is a JSON command and gets a
 * JSON answer with "ok" and, on failure, an "error". Tests either send single lines to a headless
 * host and look at the answers, or feed a whole script through the host's run loop and compare the
 * text that comes out. One test instead builds the interface on a bare engine, to see what is
 * refused when no other layer is present. Time moves only by "step" commands, so results depend on
 * frame counts and not on the machine's speed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

// A headless host on the sandbox scene with its own data folder.
class Headless : public ::testing::Test {
protected:
    // The folder carries the test's name, so different tests do not share stored data. It is also
    // emptied before use, in case an earlier run ended without reaching the destructor.
    Headless()
        : dataDir(fs::temp_directory_path() /
                  ("kestrova-control-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dataDir);
    }
    ~Headless() override { fs::remove_all(dataDir); }

    std::unique_ptr<HeadlessHost> StartHost(uint64_t seed = 1) {
        HostConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.seed = seed;
        config.scene = "scenes/sandbox.json";
        auto host = std::make_unique<HeadlessHost>(config);
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. A failed start is recorded and the host is still returned.
        EXPECT_TRUE(host->Start(error)) << error;
        return host;
    }
    static Json Ask(HeadlessHost& host, const std::string& line) {
        // An answer that is not JSON makes parse throw, which fails the calling test.
        return Json::parse(host.Control().HandleLine(line));
    }
    std::string RunScript(const std::string& script, uint64_t seed) {
        // Every script gets its own host, gone when the function returns, so only the data folder
        // can carry anything over to a later run.
        auto host = StartHost(seed);
        std::istringstream in(script);
        std::ostringstream out;
        host->Run(in, out);
        return out.str();
    }

    fs::path dataDir;
};

TEST_F(Headless, BadCommandsAreAnsweredAndTheRunGoesOn) {
    auto host = StartHost();
    struct Case {
        const char* line;
        // A part of the message and not all of it, enough to show that the refusal has the right
        // cause. For example, 9999999999 is a valid JSON number but too large for a 32-bit
        // preference, so its error must mention "32 bits".
        const char* error;
    } cases[] = {
        {"{not json", "bad JSON"},
        {"[1,2]", "\"cmd\""},
        {R"({"cmd": 5})", "\"cmd\""},
        {R"({"cmd": "dance"})", "unknown command"},
        {R"({"cmd": "step", "frames": -1})", "frames"},
        {R"({"cmd": "step", "frames": "many"})", "frames"},
        {R"({"cmd": "get"})", "path"},
        {R"({"cmd": "get", "path": "Nobody"})", "no object"},
        {R"({"cmd": "get", "path": "Spinner.Nothing"})", "no component or property"},
        {R"({"cmd": "get", "path": "Spinner.Spinner.nope"})", "no field"},
        {R"({"cmd": "set", "path": "Spinner.Spinner.degreesPerSecond", "value": "fast"})",
         "expected an array"},
        {R"({"cmd": "set", "path": "Spinner.Spinner"})", "value"},
        {R"({"cmd": "set", "path": "Spinner.layer", "value": 99})", "layer"},
        {R"({"cmd": "set", "path": "Spinner.activeInHierarchy", "value": false})", "set \"active\""},
        {R"({"cmd": "call", "path": "Switch.TimedActivation.Nope"})", "no operation"},
        {R"({"cmd": "call", "path": "Switch.TimedActivation.Apply", "args": [1]})", "argument"},
        {R"({"cmd": "find"})", "tag"},
        {R"({"cmd": "setpref", "key": "para"})", "int"},
        {R"({"cmd": "setpref", "key": "para", "int": 9999999999})", "32 bits"},
    };
    for (const Case& c : cases) {
        Json answer = Ask(*host, c.line);
        EXPECT_EQ(answer["ok"], false) << c.line;
        ASSERT_TRUE(answer["error"].is_string()) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
            << c.line << " -> " << answer["error"];
    }
    EXPECT_EQ(Ask(*host, R"({"cmd": "step"})")["ok"], true);
}

TEST(ControlInterface, CommandsOfLayersNotStartedAreNotAvailable) {
    Engine engine;
    // Only the engine and a function that runs one frame are supplied. "step" needs nothing more,
    // so two frames bring the answer's frame number to 2, while input and picture commands have
    // nothing to act on.
    ControlInterface control(engine, [&] { engine.Frame(1.0f / 60, false); });
    for (const char* cmd :
         {"tap", "pointer", "tapObject", "click", "press", "release", "drag", "screenshot"}) {
        Json answer = control.Handle(Json{{"cmd", cmd}});
        EXPECT_EQ(answer["ok"], false);
        EXPECT_NE(answer["error"].get<std::string>().find("not available"), std::string::npos) << cmd;
    }
    EXPECT_EQ(control.Handle(Json{{"cmd", "step"}, {"frames", 2}})["frame"], 2);
}

TEST_F(Headless, GetSetCallFindAndPrefsReachTheRunningScene) {
    auto host = StartHost();
    Json lamp = Ask(*host, R"({"cmd": "get", "path": "Lamp"})");
    EXPECT_EQ(lamp["active"], false);
    EXPECT_EQ(lamp["position"], Json::parse("[2.0, 2.0, 4.0]"));
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Switch.TimedActivation.target"})")["value"], "Lamp");

    // The switch targets the lamp, which starts inactive, so the lamp turning active shows that
    // the call reached the component and was not merely accepted.
    EXPECT_EQ(Ask(*host, R"({"cmd": "call", "path": "Switch.TimedActivation.Apply"})")["ok"], true);
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Lamp.active"})")["value"], true);
    EXPECT_EQ(Ask(*host,
                  R"({"cmd": "set", "path": "Switch.TimedActivation.target", "value": "Spinner/Arm"})")["ok"],
              true);
    EXPECT_EQ(Ask(*host, R"({"cmd": "set", "path": "Spinner.Spinner.enabled", "value": false})")["ok"], true);
    // The spinner was disabled just above, so its whole answer must be the same after ten more
    // frames.
    Json before = Ask(*host, R"({"cmd": "get", "path": "Spinner.eulerAngles"})");
    Ask(*host, R"({"cmd": "step", "frames": 10})");
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Spinner.eulerAngles"})"), before)
        << "a disabled spinner rests";

    Json found = Ask(*host, R"({"cmd": "find", "tag": "spinner"})");
    ASSERT_EQ(found["objects"].size(), 1u);
    // An object can be addressed by "@" and its id: id 7 gives the path "@7". The id has to come
    // from an answer, as the test cannot know it beforehand.
    std::string byId =
        R"({"cmd": "get", "path": "@)" + std::to_string(found["objects"][0]["id"].get<int>()) + R"("})";
    EXPECT_EQ(Ask(*host, byId)["name"], "Spinner");

    EXPECT_EQ(Ask(*host, R"({"cmd": "pref", "key": "para"})")["int"], 0) << "a missing key reads 0";
    EXPECT_EQ(Ask(*host, R"({"cmd": "setpref", "key": "para", "int": 100})")["ok"], true);
    EXPECT_EQ(Ask(*host, R"({"cmd": "setpref", "key": "volume", "float": -12.5})")["ok"], true);
    EXPECT_EQ(Ask(*host, R"({"cmd": "pref", "key": "para"})")["int"], 100);
    // -12.5 has an exact binary form, so plain equality holds even after passing through a float.
    EXPECT_EQ(Ask(*host, R"({"cmd": "pref", "key": "volume"})")["float"], -12.5);
}

TEST_F(Headless, TheSandboxRunsItsDelayedCallAndSpins) {
    auto host = StartHost();
    // At 60 frames a second, 119 frames are about 1.98 s and the lamp is still off; three more
    // make about 2.03 s and it is on. Stepping past the two-second mark by more than one frame
    // leaves room for rounding in the summed time.
    Json step = Ask(*host, R"({"cmd": "step", "frames": 119})");
    EXPECT_EQ(step["frame"], 119);
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Lamp.active"})")["value"], false);
    Ask(*host, R"({"cmd": "step", "frames": 3})");
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Lamp.active"})")["value"], true);
    Json angles = Ask(*host, R"({"cmd": "get", "path": "Spinner.eulerAngles"})")["value"];
    // 122 frames at 90 degrees a second give 122 / 60 * 90 = 183 degrees. The remainder by 360
    // matters only if the frame count is raised enough for a full turn.
    EXPECT_NEAR(angles[1].get<float>(), std::fmod(122 / 60.0 * 90, 360), 0.1);
}

// Commands assembled at random from real names and wrong values: every one is answered with an object
// carrying "ok" (and a text "error" when false), and the run goes on.
TEST_F(Headless, RandomCommandsAreAlwaysAnswered) {
    auto host = StartHost();
    // "quit" is left out, since the same host has to answer all the commands and one more at the
    // end.
    const char* cmds[] = {"step",    "get",     "set",  "call",       "find",        "pref",
                          "setpref", "log",     "tap",  "pointer",    "tapObject",   "click",
                          "press",   "release", "drag", "screenshot", "renderStats", "bogus"};
    const char* keys[] = {"path", "value", "args", "frames", "key", "int", "float",
                          "x",    "y",     "down", "dx",     "dy",  "tag", "name"};
    // A mix of real paths, malformed paths and values of every JSON kind, so that a key often
    // receives a type its command does not expect.
    const Json values[] = {nullptr,
                           1,
                           -1,
                           int64_t{1} << 40,
                           1.5,
                           "Lamp",
                           "@1",
                           "Spinner.Spinner.degreesPerSecond",
                           "Switch.TimedActivation.Apply",
                           "x/y#3",
                           "",
                           ".",
                           Json::array({1, 2, 3}),
                           Json::array({"a"}),
                           Json{{"template", "../x"}},
                           true,
                           Json::object()};
    // A fixed seed makes the same 2000 commands on every run, so a failure can be repeated.
    Random random(11);
    for (int i = 0; i < 2000; ++i) {
        Json command{{"cmd", cmds[random.Range(0, std::size(cmds))]}};
        // Adds up to four keys, as Range leaves out its upper bound. A key drawn twice keeps its
        // later value.
        for (int k = random.Range(0, 5); k > 0; --k) {
            const char* key = keys[random.Range(0, std::size(keys))];
            // Frame counts are drawn from -1 to 2 only; the general values include 2 to the power
            // of 40, which would keep the host stepping practically without end. Comparing with a
            // std::string compares the text and not the pointers.
            command[key] = key == std::string("frames") ? Json(random.Range(-1, 3))
                                                        : values[random.Range(0, std::size(values))];
        }
        // Parsing with exceptions off turns a broken answer into a value that is not an object, so
        // the assertion below fails and prints the command behind it.
        Json answer = Json::parse(host->Control().HandleLine(command.dump()), nullptr, false);
        ASSERT_TRUE(answer.is_object() && answer["ok"].is_boolean()) << command.dump();
        if (!answer["ok"].get<bool>()) {
            ASSERT_TRUE(answer["error"].is_string()) << command.dump();
        }
    }
    EXPECT_EQ(Ask(*host, R"({"cmd": "get", "path": "Spinner"})")["ok"], true);
}

TEST_F(Headless, SameSeedAndCommandsGiveByteIdenticalAnswers) {
    std::string script =
        R"({"cmd": "step", "frames": 30})"
        "\n"
        R"({"cmd": "get", "path": "Spinner"})"
        "\n"
        R"({"cmd": "set", "path": "Spinner.Spinner.degreesPerSecond", "value": [10, 33.3, 0]})"
        "\n"
        R"({"cmd": "step", "frames": 200})"
        "\n"
        R"({"cmd": "get", "path": "Spinner/Arm"})"
        "\n"
        R"({"cmd": "log"})"
        "\n"
        R"({"cmd": "quit"})"
        "\n"
        R"({"cmd": "step"})"
        "\n";
    std::string first = RunScript(script, 5);
    // The second run must begin with the same empty data folder as the first, or stored data could
    // make the answers differ.
    fs::remove_all(dataDir);
    std::string second = RunScript(script, 5);
    EXPECT_EQ(first, second);
    // The script has eight commands. "quit" is itself answered, and the "step" after it is not,
    // which leaves seven lines.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 7) << "nothing is answered after quit";
}

}  // namespace
