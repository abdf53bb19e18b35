/*
 * Checks that a component's operation can be called by its name with JSON arguments, and that
 * types and enumerations can be looked up and converted by name. The fixture holds an engine with
 * one object carrying a Linker, and its Call helper leaves the outcome in `out` and the reason for
 * a refusal in `error`. The last two tests need no such object and use the type registry and the
 * field reflector directly.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/core/CallByName.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

class CallByNameTest : public ::testing::Test {
protected:
    CallByNameTest() {
        RegisterTestComponents(engine);
        GameObject& o = engine.Scenes().Active().CreateObject("o");
        linker = &o.AddComponent<Linker>();
        object = &o;
    }
    bool Call(std::string_view name, const Json& args) {
        LiveSceneContext ctx(engine);
        // Outcome and error are cleared first, so a check after a call cannot pass on what an
        // earlier call left.
        out = CallOutcome{};
        error.clear();
        return CallByName(*linker, name, args, ctx, out, error);
    }

    Engine engine;
    // Both pointers refer to things the engine's active scene holds; the fixture does not own
    // them.
    GameObject* object = nullptr;
    Linker* linker = nullptr;
    CallOutcome out;
    std::string error;
};

TEST_F(CallByNameTest, CallsWithArgumentsAndGivesTheResult) {
    ASSERT_TRUE(Call("Add", Json::array({4}))) << error;
    EXPECT_EQ(linker->total, 4);
    ASSERT_TRUE(Call("Twice", Json::array({21}))) << error;
    EXPECT_EQ(out.value, 42);
}

// Arguments go by position in an array: too few, the wrong type or an object in place of the array
// are refused. Positions in messages count from 0, so "four" is reported as argument 0.
TEST_F(CallByNameTest, RefusesWhatDoesNotFitAndCallsNothing) {
    struct Case {
        const char* name;
        Json args;
        const char* mention;
    };
    const Case cases[] = {
        {"Nope", Json::array(), "has no operation \"Nope\""},
        {"Add", Json::array(), "expects 1 argument"},
        {"Add", Json::array({"four"}), "argument 0"},
        {"Add", Json::object(), "expects 1 argument"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Call(c.name, c.args)) << c.name;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    // Checked after the whole table, so one refused call that still ran Add would show here.
    EXPECT_EQ(linker->total, 0);
}

TEST_F(CallByNameTest, HiddenObjectsTakeCallsButNotRoutines) {
    object->SetActive(false);
    ASSERT_TRUE(Call("Add", Json::array({1}))) << error;
    EXPECT_EQ(linker->total, 1);
    // Count starts a routine, which a hidden object cannot have, while the plain call to Add above
    // goes through.
    EXPECT_FALSE(Call("Count", Json::array({0.1})));
    EXPECT_NE(error.find("hidden"), std::string::npos) << error;
    object->SetActive(true);
    ASSERT_TRUE(Call("Count", Json::array({0.1}))) << error;
    EXPECT_NE(out.routine, 0u);
}

TEST(TypeRegistryTest, ANameIsRegisteredOnceAndTheFirstStays) {
    TypeRegistry types;
    std::string error;
    ASSERT_TRUE(types.Register<Linker>(error)) << error;
    EXPECT_FALSE(types.Register<Linker>(error));
    EXPECT_NE(error.find("\"Linker\" is registered twice"), std::string::npos) << error;
    ASSERT_NE(types.Find("Linker"), nullptr);
    EXPECT_EQ(types.Find("Linker")->create()->TypeName(), "Linker");
}

TEST(NamedEnumTest, ReadsNamesAndNumbersAndWritesNames) {
    Linker linker;
    // The reflector works on this very Linker: reading through the codec changes `linker.side` in
    // place, so `linker` must outlive it.
    Reflector r = Reflector::Of(linker);
    const Reflector::FieldEntry* side = r.FindField("side");
    ASSERT_NE(side, nullptr);
    Engine engine;
    LiveSceneContext ctx(engine);
    std::string error;
    ASSERT_TRUE(side->codec->read(side->field, "middle", ctx, error)) << error;
    EXPECT_EQ(linker.side, Side::middle);
    // Numbers follow the order of the names, right 0, left 1, middle 2, so 1 gives left.
    ASSERT_TRUE(side->codec->read(side->field, 1, ctx, error)) << error;
    EXPECT_EQ(linker.side, Side::left);
    EXPECT_EQ(side->codec->write(side->field, ctx), "left");
    EXPECT_FALSE(side->codec->read(side->field, -1, ctx, error));
    EXPECT_EQ(linker.side, Side::left) << "a refused value leaves the field as it was";
}

}  // namespace
