/*
 * Calls the same two operations by name through four different entry points and expects them to
 * agree on a component whose object is hidden: a plain operation still runs, while a routine is
 * refused until the object is shown. Each row of the table wraps one entry point in a lambda of a
 * common signature, so a single test body can drive them. The probe's two counters tell whether a
 * call really reached it, apart from what the path reported.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/ControlPath.h"
#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/LiveSceneContext.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiCall.h"

using namespace kestrova;

namespace {

class Probe final : public Component {
    KESTROVA_COMPONENT(Probe)

public:
    void Reflect(Reflector& r) override {
        r.Method("Add", &Probe::Add);
        r.Method("Tick", &Probe::Tick);
    }
    void Add(int amount) { total += amount; }
    // Counts once before the first wait, so `ticks` separates a refused start (0) from a routine
    // that ran up to its wait (1). The endless loop keeps a started routine in the engine's
    // running count.
    Routine Tick(float interval) {
        ++ticks;
        for (;;) {
            co_await WaitSeconds{interval};
            ++ticks;
        }
    }
    int total = 0;
    int ticks = 0;
};

// Every path that calls an operation by name, asked the same thing: true when the call was made.
using CallPath = std::function<bool(Engine&, Probe&, const char* operation, std::string& error)>;

struct PathCase {
    const char* name;
    CallPath call;
    // Set for a path that refuses plain operations; the test then expects "Add" to fail and
    // `total` to stay 0.
    bool startsOnlyRoutines = false;
};

const PathCase kPaths[] = {
    {"call by name",
     [](Engine& engine, Probe& probe, const char* operation, std::string& error) {
         LiveSceneContext ctx(engine);
         CallOutcome out;
         return CallByName(probe, operation, Json::array({1}), ctx, out, error);
     }},
    {"control interface call",
     [](Engine& engine, Probe&, const char* operation, std::string& error) {
         // The path starts with the object's name, so it resolves only while the test names its
         // object "hidden".
         Json answer = ControlPath(engine).Call(std::string("hidden.Probe.") + operation, Json::array({1}));
         error = answer.value("error", "");
         return answer["ok"].get<bool>();
     }},
    {"bound UI event",
     [](Engine& engine, Probe& probe, const char* operation, std::string& error) {
         UiCall call{&probe.Owner(), "Probe", operation, Json(1)};
         return call.Invoke(engine, Json(), error);
     }},
    {"routine by name",
     [](Engine&, Probe& probe, const char* operation, std::string& error) {
         // A start that fails gives the id 0.
         return StartRoutineByName(probe, operation, Json::array({1}), error) != 0;
     },
     true},
};

TEST(CallPaths, AllAgreeOnAHiddenTarget) {
    for (const PathCase& path : kPaths) {
        // A new engine for each row keeps one path's running routine out of the next path's count.
        Engine engine;
        GameObject& object = engine.Scenes().Active().CreateObject("hidden");
        Probe& probe = object.AddComponent<Probe>();
        object.SetActive(false);
        std::string error;
        if (path.startsOnlyRoutines) {
            EXPECT_FALSE(path.call(engine, probe, "Add", error));
            EXPECT_NE(error.find("not a routine"), std::string::npos) << error;
            EXPECT_EQ(probe.total, 0) << "a plain operation is refused without being called";
        } else {
            EXPECT_TRUE(path.call(engine, probe, "Add", error)) << path.name << ": " << error;
            EXPECT_EQ(probe.total, 1) << path.name << ": a hidden object takes calls";
        }

        // Cleared so that the text searched below can only come from this call.
        error.clear();
        EXPECT_FALSE(path.call(engine, probe, "Tick", error)) << path.name;
        EXPECT_NE(error.find("is hidden, so its routine cannot start"), std::string::npos)
            << path.name << ": " << error;
        EXPECT_EQ(probe.ticks, 0) << path.name << ": the routine's body never ran";
        EXPECT_EQ(engine.Routines().RunningCount(), 0u) << path.name;

        object.SetActive(true);
        error.clear();
        // The test runs no frame, so the routine stays at its first wait and `ticks` is exactly 1.
        EXPECT_TRUE(path.call(engine, probe, "Tick", error)) << path.name << ": " << error;
        EXPECT_EQ(probe.ticks, 1) << path.name;
        EXPECT_EQ(engine.Routines().RunningCount(), 1u) << path.name;
    }
}

}  // namespace
