/*
 * Builds animator controllers from JSON and checks both the result and the errors. The good cases
 * look at how poses inherit, how transitions are sorted and how a looping state is sampled. The
 * bad cases start from the same valid description and spoil one value each, so the error can be
 * tied to that value.
 */
#include <gtest/gtest.h>

#include "platform/anim/ControllerLoader.h"

using namespace kestrova;

namespace {

// A valid controller to break one key at a time.
Json Base() {
    // Pose "b" takes the leg from "a" and adds the arm, so it shows inheritance, and "a" leaves
    // the arm at rest.
    return Json::parse(R"({
        "parameters": {"walk": "bool", "speed": "float", "hit": "trigger"},
        "poses": {"a": {"leg": [10, 0, 0]}, "b": {"base": "a", "arm": [0, 5, 0]}},
        "states": {"idle": {"pose": "a"}, "walk": {"keys": [["a", 0], ["b", 0.5]], "length": 1}},
        "transitions": [{"from": "any", "to": "walk", "when": ["walk", "speed > 0.5"]}]
    })");
}

}  // namespace

TEST(ControllerLoader, BuildsPosesFromTheirBasesAndOrdersAnyTransitionsFirst) {
    Json doc = Base();
    // Put in front on purpose: the rule from "walk" comes first in the text, yet the rule from
    // "any" must come first in the result.
    doc["transitions"].insert(doc["transitions"].begin(),
                              Json::parse(R"({"from": "walk", "to": "idle", "when": ["!walk"]})"));
    std::string error;
    auto c = ControllerLoader::Build("test", doc, error);
    ASSERT_TRUE(c) << error;
    // The joints of all poses share one list, and a pose is indexed by it: b[0] is the leg
    // inherited from "a", b[1] is the arm.
    EXPECT_EQ(c->Joints(), (std::vector<std::string>{"leg", "arm"}));
    const Pose& b = c->Poses()[static_cast<size_t>(c->FindPose("b"))];
    EXPECT_NEAR(Quat::Angle(b[0].rotation, Quat::Euler(10, 0, 0)), 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(b[1].rotation, Quat::Euler(0, 5, 0)), 0, 0.01f);
    // -1 stands for "any"; other values are state indices.
    EXPECT_EQ(c->Transitions()[0].from, -1);
    // No defaultState is given, so the first state is used.
    EXPECT_EQ(c->DefaultState(), 0);
}

TEST(ControllerLoader, LoopingCycleWrapsFromTheLastKeyToTheFirst) {
    std::string error;
    auto c = ControllerLoader::Build("test", Base(), error);
    ASSERT_TRUE(c) << error;
    Pose at25, at75, at100;
    int walk = c->FindState("walk");
    c->Sample(walk, 0.25f, at25);
    c->Sample(walk, 0.75f, at75);
    c->Sample(walk, 1.0f, at100);
    // The arm goes from 0 degrees at key 0 to 5 at key 0.5. At 0.25 it is halfway up, 2.5; at 0.75
    // it is halfway back to the first key, again 2.5; at 1.0 it is at 0.
    float half = Quat::Angle(Quat::Identity(), at25[1].rotation);
    EXPECT_NEAR(half, 2.5f, 0.05f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), at75[1].rotation), 2.5f, 0.05f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), at100[1].rotation), 0, 0.01f);
}

TEST(ControllerLoader, BadDescriptionsNameTheKey) {
    // A place in the description, the JSON text put there, and a piece of the message that must
    // result.
    struct Case {
        const char* pointer;
        const char* value;
        const char* error;
    };
    // Conditions are checked against the parameter's type: "!" needs a bool, so "!speed" fails,
    // and a float cannot be compared with "==", though an int can. Setting the second key's time
    // to 0 makes it equal to the first, and key times must strictly rise.
    const Case cases[] = {
        {"/speed", "1", "speed: unknown key"},
        {"/parameters/walk", "\"boolean\"", "parameters.walk"},
        {"/poses/b/base", "\"b\"", "poses.b: its bases lead back"},
        {"/poses/a/leg", "[1, 2]", "poses.a.leg"},
        {"/states/walk/keys/1/0", "\"c\"", "states.walk.keys[1]"},
        {"/states/walk/keys/1/1", "0", "times must rise"},
        {"/states/idle/speedParameter", "\"walk\"", "speedParameter"},
        {"/states/idle/events", R"([{"time": 2, "function": "Step"}])", "states.idle.events[0]"},
        {"/transitions/0/to", "\"run\"", "transitions[0]: to"},
        {"/transitions/0/when/0", "\"!speed\"", "when[0]"},
        {"/transitions/0/when/1", "\"speed >\"", "when[1]"},
        {"/transitions/0/when/1", "\"sped > 1\"", "\"sped\" is not a parameter"},
        {"/transitions/0/when/1", "\"speed == 1\"", "when[1]"},
        {"/defaultState", "\"run\"", "defaultState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for every case, so one fault cannot hide or cause the next.
        Json doc = Base();
        // Replaces the value if the key is there and adds it if not, which is how the unknown key
        // "speed" and the idle state's events get in.
        doc[Json::json_pointer(c.pointer)] = Json::parse(c.value);
        std::string error;
        EXPECT_FALSE(ControllerLoader::Build("test", doc, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
