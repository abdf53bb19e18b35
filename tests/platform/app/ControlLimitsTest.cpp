/*
 * Sends a host commands that are too deep, too long or out of numeric range, and expects each to
 * be refused with an error that names the cause. Lines are built as raw text and not from Json
 * values, because some are not valid JSON at all. After the whole table has run, the scene is read
 * back to show that no refused value was stored and that the host still steps.
 */
#include <gtest/gtest.h>

#include "SceneHost.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The depth, field of view and spin speed given here are compared again at the end of the test, so
// both places must change together. The name "v1.2" holds a dot, the same character that separates
// the parts of a path.
const char* const kScene = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "isMain": true, "depth": 2, "fieldOfView": 60}]},
    {"name": "Sun", "components": [{"type": "Light", "color": [1, 1, 1]}]},
    {"name": "v1.2", "components": [{"type": "Spinner", "degreesPerSecond": [0, 90, 0]}]}]})";

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// `depth` arrays one inside the other around 1.
std::string Nested(size_t depth) {
    // Nested(2) gives "[[1]]".
    return Repeat("[", depth) + "1" + Repeat("]", depth);
}

// Lines an adversarial run sent; each must be answered with an error that names its cause, and
// the run must go on.
TEST(ControlLimits, HostileCommandsAreRefusedAtTheirCause) {
    SceneHost host(kScene);
    ASSERT_TRUE(host.Started()) << host.StartError();
    struct Case {
        const char* label;
        std::string line;
        const char* error;
    };
    // The command's own braces count as a level: 256 arrays inside it make 257 and are refused,
    // while 250 make 251 and get as far as the missing operation. In the same way 40000 times "a."
    // is 80000 characters, over the limit of 4096, and 2000 times is 4000, which is looked up and
    // not found. 2147483648 is one more than a 32-bit int holds, and 1e39 is a good double but
    // above the largest float, about 3.4e38.
    const Case cases[] = {
        {"deep args", R"({"cmd": "call", "path": "Camera.Camera.Nope", "args": )" + Nested(100000) + "}",
         "deeper than 256"},
        {"deep frames", R"({"cmd": "step", "frames": )" + Nested(100000) + "}", "deeper than 256"},
        {"deep and unclosed", R"({"cmd": "set", "value": )" + Repeat("{\"a\":", 100000), "deeper than 256"},
        {"just past the depth limit",
         R"({"cmd": "call", "path": "Camera.Camera.Nope", "args": )" + Nested(256) + "}", "deeper than 256"},
        {"deep but within the limit",
         R"({"cmd": "call", "path": "Camera.Camera.Nope", "args": )" + Nested(250) + "}",
         "no operation \"Nope\""},
        {"brackets inside a text do not count", R"({"cmd": "get", "path": ")" + Repeat("[", 1000) + "\"}",
         "no object"},
        {"a path of 80 KB", R"({"cmd": "get", "path": ")" + Repeat("a.", 40000) + "\"}",
         "at most 4096 characters"},
        {"a long path of dots", R"({"cmd": "get", "path": ")" + Repeat("a.", 2000) + "\"}", "no object"},
        {"whole number past 64 bits",
         R"({"cmd": "set", "path": "Camera.Camera.depth", "value": 18446744073709551615})", "depth: "},
        {"whole number past 32 bits", R"({"cmd": "set", "path": "Camera.Camera.depth", "value": 2147483648})",
         "depth: 2147483648 is out of range"},
        {"frames past 64 bits", R"({"cmd": "step", "frames": 18446744073709551615})", "\"frames\""},
        {"float past float range", R"({"cmd": "set", "path": "Camera.Camera.fieldOfView", "value": 1e39})",
         "fieldOfView: 1e+39 is not a finite number"},
        {"vector past float range", R"({"cmd": "set", "path": "Camera.position", "value": [0, 0, -1e39]})",
         "position: [2]"},
        {"colour past float range", R"({"cmd": "set", "path": "Sun.Light.color", "value": [1, 1e300, 1]})",
         "color: "},
        {"rotation past float range",
         R"({"cmd": "set", "path": "v1.2.Spinner.degreesPerSecond", "value": [1e39, 0, 0]})",
         "degreesPerSecond: [0]"},
    };
    for (const Case& c : cases) {
        Json answer = Json::parse(host.AskLine(c.line));
        EXPECT_EQ(answer["ok"], false) << c.label;
        // The message is cut to 300 characters in case an answer repeats part of a huge command.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos)
            << c.label << ": " << answer.dump().substr(0, 300);
    }
    // Read only after all the cases, so a write by any of them would show here.
    EXPECT_EQ(host.Get("Camera.Camera.depth")["value"], 2) << "nothing refused was written";
    EXPECT_EQ(host.Get("Camera.Camera.fieldOfView")["value"], 60);
    EXPECT_EQ(host.Get("v1.2.Spinner.degreesPerSecond")["value"], Json::array({0, 90, 0}))
        << "an object name with dots still resolves";
    EXPECT_EQ(host.Get("v1.2.name")["value"], "v1.2");
    EXPECT_EQ(Json::parse(host.AskLine(R"({"cmd": "step", "frames": 2})"))["ok"], true) << "the run goes on";
}

}  // namespace
