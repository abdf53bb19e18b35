/*
 * Checks how a JSON description becomes a controller and how a faulty one is refused. Each test
 * starts from a fresh copy of one small valid document, changes it where needed and builds it. The
 * good builds are read back through the controller's joints, poses, transitions and key lookup; a
 * bad one must give no controller and an error text that leads to the faulty key.
 */
#include <gtest/gtest.h>

#include "platform/anim/ControllerLoader.h"

using namespace kestrova;

namespace {

// A valid controller to break one key at a time.
Json Base() {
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
    // Put in front of the document's any transition, so the check of the first built transition
    // fails if the written order is kept.
    doc["transitions"].insert(doc["transitions"].begin(),
                              Json::parse(R"({"from": "walk", "to": "idle", "when": ["!walk"]})"));
    std::string error;
    auto c = ControllerLoader::Build("test", doc, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->Joints(), (std::vector<std::string>{"leg", "arm"}));
    const Pose& b = c->Poses()[static_cast<size_t>(c->FindPose("b"))];
    // A pose has one entry per joint, in the order of Joints(): the leg's 10 degrees come from the
    // base a, the arm's 5 from b itself.
    EXPECT_NEAR(Quat::Angle(b[0].rotation, Quat::Euler(10, 0, 0)), 0, 0.01f);
    EXPECT_NEAR(Quat::Angle(b[1].rotation, Quat::Euler(0, 5, 0)), 0, 0.01f);
    // A from of -1 stands for "any"; other transitions hold the index of their state.
    EXPECT_EQ(c->Transitions()[0].from, -1);
    EXPECT_EQ(c->DefaultState(), 0);
}

TEST(ControllerLoader, LoopingCycleWrapsFromTheLastKeyToTheFirst) {
    std::string error;
    auto c = ControllerLoader::Build("test", Base(), error);
    ASSERT_TRUE(c) << error;
    int walk = c->FindState("walk");
    // The arm's turn at a time of the cycle, blended between the two keys Locate gives.
    auto armAt = [&](float time) {
        PoseSpan span = c->Locate(walk, time);
        const auto& poses = c->Poses();
        Quat arm = Quat::Nlerp(poses[static_cast<size_t>(span.from)][1].rotation,
                               poses[static_cast<size_t>(span.to)][1].rotation, span.t);
        return Quat::Angle(Quat::Identity(), arm);
    };
    // The arm is at 0 degrees in key a (time 0) and at 5 in key b (0.5). At 0.25 it is halfway up,
    // and at 0.75 halfway back to the first key, so both give 2.5.
    EXPECT_NEAR(armAt(0.25f), 2.5f, 0.05f);
    EXPECT_NEAR(armAt(0.75f), 2.5f, 0.05f);
    // The end of the cycle is its start again, so the arm is back at key a.
    EXPECT_NEAR(armAt(1.0f), 0, 0.01f);
}

TEST(ControllerLoader, BadDescriptionsNameTheKey) {
    struct Case {
        const char* pointer;
        const char* value;
        const char* error;
    };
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
        Json doc = Base();
        // A pointer to a key that Base lacks, such as /defaultState, adds it, while the others
        // overwrite. The value is JSON text, so a string in the table carries its own quotes.
        doc[Json::json_pointer(c.pointer)] = Json::parse(c.value);
        std::string error;
        EXPECT_FALSE(ControllerLoader::Build("test", doc, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
