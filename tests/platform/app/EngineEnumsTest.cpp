/*
 * Loads one scene into a started SceneHost and checks that enumeration fields accept names or
 * numbers but read back as names. Every table row takes the same path: read the loaded name, set
 * by number, set back by name, then try values that must be refused. The rows share a host, and
 * each leaves its field at the loaded name. The second test applies the range rule while a scene
 * loads, where a bad number stops the start.
 */
#include <gtest/gtest.h>

#include "SceneHost.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Every engine enumeration a scene can set, by the path of its field in the scene below.
struct EnumCase {
    const char* path;
    const char* loaded;  // the name the scene gave it
    // Must stand for a different name than loaded, or reading the field after the set would prove
    // nothing.
    Json number;         // another value, as a number
    const char* numberName;
    int outOfRange;
};

const EnumCase kEnums[] = {
    {"Pole.CapsuleCollider.direction", "z", 0, "x", 3},
    {"Canvas.Canvas.scaleMode", "constantPixelSize", 1, "scaleWithScreenSize", 2},
    {"Canvas/Label.Text.alignment", "middleCenter", 8, "lowerRight", 9},
    {"Canvas/Bar.Slider.direction", "bottomToTop", 1, "rightToLeft", 4},
};

const char* const kScene = R"({"name": "enums", "objects": [
    {"name": "Pole", "components": [{"type": "CapsuleCollider", "direction": "z"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "constantPixelSize"}],
     "children": [
        {"name": "Label", "components": [{"type": "RectTransform"},
                                         {"type": "Text", "alignment": "middleCenter"}]},
        {"name": "Bar", "components": [{"type": "RectTransform"},
                                       {"type": "Slider", "direction": "bottomToTop"}]}]}]})";

TEST(EngineEnums, ScenesAndSetTakeNamesOrNumbersInRangeAndGetReadsNames) {
    SceneHost host(kScene);
    ASSERT_TRUE(host.Started()) << host.StartError();
    for (const EnumCase& c : kEnums) {
        EXPECT_EQ(host.Get(c.path)["value"], c.loaded) << c.path;
        EXPECT_EQ(host.Set(c.path, c.number)["ok"], true) << c.path;
        EXPECT_EQ(host.Get(c.path)["value"], c.numberName) << c.path;
        EXPECT_EQ(host.Set(c.path, c.loaded)["ok"], true) << c.path;
        EXPECT_EQ(host.Get(c.path)["value"], c.loaded) << c.path;

        // Keeps what follows the last dot: "Canvas/Label.Text.alignment" gives "alignment", the
        // word each refusal must begin with.
        std::string field = std::string(c.path).substr(std::string(c.path).rfind('.') + 1);
        for (const Json& bad : {Json(c.outOfRange), Json(-1), Json("sideways"), Json(1.5)}) {
            Json answer = host.Set(c.path, bad);
            EXPECT_EQ(answer["ok"], false) << c.path << " = " << bad.dump();
            // Searching backwards from position 0 can match only at the start, so this is a
            // starts-with check. An answer without an error reads as "" and fails it.
            EXPECT_EQ(answer.value("error", "").rfind(field + ": ", 0), 0u) << answer.dump();
        }
        EXPECT_EQ(host.Get(c.path)["value"], c.loaded) << c.path << ": a refused value changes nothing";
    }
}

TEST(EngineEnums, AnOutOfRangeNumberInASceneIsRefusedNamingTheField) {
    SceneHost host(R"({"objects": [{"name": "Pole",
                        "components": [{"type": "CapsuleCollider", "direction": 99}]}]})");
    EXPECT_FALSE(host.Started());
    EXPECT_NE(
        host.StartError().find("object \"Pole\", component \"CapsuleCollider\", field \"direction\": 99 "
                               "is out of range"),
        std::string::npos)
        << host.StartError();
}

}  // namespace
