/*
 * Tests work that runs later: calls queued on the scheduler, delayed calls bound to a component, a
 * timed activation and coroutine routines. The tests queue work, move game time on by stepping
 * equal frames, and count or list what ran. Calls given straight to the scheduler have no owner
 * and outlast a scene change, while bound calls and routines end with their component. Timing
 * checks often stop a frame short of the due moment and then go a frame beyond it, so that
 * rounding does not decide the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestComponents.h"
#include "platform/core/CallByName.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TimedActivation.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

class Scheduling : public ::testing::Test {
protected:
    Scheduling() { RegisterTestComponents(engine); }
    // In the timings below, 60 of these frames make about one second of game time at normal speed.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame, false);
    }
    Engine engine;
};

TEST_F(Scheduling, NullActionSchedulesNothing) {
    engine.GetScheduler().Schedule(nullptr, 0);
    EXPECT_EQ(engine.GetScheduler().PendingCount(), 0u);
    // Had the empty action been stored, this is the pass that would try to call it.
    Frames(1);
}

TEST_F(Scheduling, DelayZeroRunsInTheNextPassNeverInsideTheCall) {
    int runs = 0;
    engine.GetScheduler().Schedule([&] { ++runs; }, 0);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_EQ(runs, 1) << "a call runs once";
}

TEST_F(Scheduling, CallsScheduledWhileRunningWaitForTheNextPass) {
    std::vector<int> order;
    engine.GetScheduler().Schedule(
        [&] {
            order.push_back(1);
            // Already due when it is queued, yet left for the next pass. Otherwise a call that
            // kept scheduling itself with no delay would never let the pass end.
            engine.GetScheduler().Schedule([&] { order.push_back(2); }, 0);
        },
        0);
    Frames(1);
    EXPECT_EQ(order, std::vector<int>{1});
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Calls due in one pass run by due time, ties in scheduling order, and cancelled ones not at
// all, whatever order they were scheduled and cancelled in; the ones not yet due wait.
TEST_F(Scheduling, CallsDueInOnePassRunInDueOrderTiesAsScheduled) {
    Scheduler& scheduler = engine.GetScheduler();
    std::vector<int> order;
    std::vector<std::pair<float, int>> expected;
    std::vector<uint64_t> ids;
    for (int i = 0; i < 24; ++i) {
        // For example, calls 0, 10 and 20 get delay 0, and calls 1, 11 and 21 get 0.7. The same
        // sum gives the same float, so the ties are exact.
        float delay = static_cast<float>((i * 7) % 10) * 0.1f;  // ties among every ten
        ids.push_back(scheduler.Schedule([&order, i] { order.push_back(i); }, delay));
        if (i % 5 != 3) {
            expected.push_back({delay, i});
        }
    }
    // Cancels 3, 8, 13, 18 and 23, the ones left out of the expected list above.
    for (int i = 3; i < 24; i += 5) {
        EXPECT_TRUE(scheduler.Cancel(ids[static_cast<size_t>(i)]));
    }
    uint64_t late = scheduler.Schedule([&order] { order.push_back(-1); }, 5);
    // One pass at 1 s takes the delays from 0 to 0.9 together and leaves the 5 s call pending.
    scheduler.Run(1);
    // Pairs compare by delay and then by number, and the numbers rise in scheduling order, so a
    // plain sort gives the tie order wanted.
    std::sort(expected.begin(), expected.end());
    std::vector<int> byDue;
    for (const auto& [delay, i] : expected) {
        byDue.push_back(i);
    }
    EXPECT_EQ(order, byDue);
    EXPECT_EQ(scheduler.PendingCount(), 1u);
    EXPECT_TRUE(scheduler.Cancel(late));
}

TEST_F(Scheduling, PausedGameTimeHoldsPendingCalls) {
    bool ran = false;
    engine.GetTime().SetTimeScale(0);
    engine.GetScheduler().Schedule([&] { ran = true; }, 2);
    Frames(600);
    EXPECT_FALSE(ran);
    engine.GetTime().SetTimeScale(1);
    Frames(119);
    EXPECT_FALSE(ran) << "2 s of running game time have not passed";
    // 121 running frames in total, just past the 2 s; the 600 paused ones added nothing.
    Frames(2);
    EXPECT_TRUE(ran);
}

TEST_F(Scheduling, PendingCallsOutliveTheirScene) {
    bool ran = false;
    engine.GetScheduler().Schedule([&] { ran = true; }, 0.5f);
    engine.Scenes().Replace(std::make_unique<Scene>(engine, Scene::Kind::kLevel, "next"));
    Frames(31);
    EXPECT_TRUE(ran);
}

TEST_F(Scheduling, BoundCallsRunUnlessCancelledGoneOrPaused) {
    struct Case {
        const char* name;
        // Done right after the call (due in 0.5 s) was scheduled by `linker`.
        std::function<void(Engine&, Linker& linker, uint64_t id)> then;
        int runs;
    };
    // Hiding the object does not stop a delayed call, although it does stop routines. At game
    // speed 0 the call is held back, not dropped: it counts 0 because its time never comes during
    // the frames run here.
    const Case cases[] = {
        {"left alone", [](Engine&, Linker&, uint64_t) {}, 1},
        {"cancelled before due", [](Engine&, Linker& linker, uint64_t id) { linker.CancelDelayedCall(id); },
         0},
        {"cancelled by the scheduler", [](Engine& e, Linker&, uint64_t id) { e.GetScheduler().Cancel(id); },
         0},
        {"another component's cancel is refused",
         [](Engine& e, Linker&, uint64_t id) {
             // The id is valid but belongs to another component, so this cancel is refused. The
             // scheduler's own Cancel, used in the case before, does not ask who owns the call.
             e.Scenes().Active().CreateObject("other").AddComponent<Linker>().CancelDelayedCall(id);
         },
         1},
        {"object destroyed", [](Engine& e, Linker& linker, uint64_t) { e.Destroy(linker.Owner()); }, 0},
        {"component removed", [](Engine& e, Linker& linker, uint64_t) { e.Destroy(linker); }, 0},
        {"scene unloaded",
         [](Engine& e, Linker&, uint64_t) {
             e.Scenes().Replace(std::make_unique<Scene>(e, Scene::Kind::kLevel, "next"));
         },
         0},
        {"object hidden", [](Engine&, Linker& linker, uint64_t) { linker.Owner().SetActive(false); }, 1},
        {"game speed 0", [](Engine& e, Linker&, uint64_t) { e.GetTime().SetTimeScale(0); }, 0},
    };
    for (const Case& c : cases) {
        // A new engine for each case, because some cases leave the clock stopped or the scene
        // replaced.
        Engine fresh;
        RegisterTestComponents(fresh);
        Linker& linker = fresh.Scenes().Active().CreateObject("o").AddComponent<Linker>();
        int runs = 0;
        // The action reads the linker, so it must not run once that component is gone. Its total
        // is 0 here, so one run adds exactly 1.
        uint64_t id = linker.CallMethodWithDelay([&runs, &linker] { runs += 1 + linker.total; }, 0.5f);
        ASSERT_NE(id, 0u);
        c.then(fresh, linker, id);
        // About 2 s, four times the delay, so a call that ran twice or came late would also show
        // in the count.
        for (int i = 0; i < 120; ++i) {
            fresh.Frame(kFrame, false);
        }
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST_F(Scheduling, CancellingIsHarmlessOnceACallRanAndReachesLaterCallsOfTheSamePass) {
    auto& linker = engine.Scenes().Active().CreateObject("o").AddComponent<Linker>();
    std::vector<int> ran;
    uint64_t first = linker.CallMethodWithDelay([&] { ran.push_back(1); }, 0);
    // Declared ahead of the second call, whose action captures it by reference; the id is filled
    // in below, before the pass that reads it.
    uint64_t third = 0;
    linker.CallMethodWithDelay(
        [&] {
            ran.push_back(2);
            EXPECT_TRUE(engine.GetScheduler().Cancel(third)) << "due in this pass, not run yet";
        },
        0);
    third = linker.CallMethodWithDelay([&] { ran.push_back(3); }, 0);
    Frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(engine.GetScheduler().Cancel(first)) << "it has run";
    linker.CancelDelayedCall(first);
    // 0 is not the id of a call, so there is nothing to cancel.
    EXPECT_FALSE(engine.GetScheduler().Cancel(0));
    EXPECT_EQ(engine.GetScheduler().PendingCount(), 0u);
}

TEST_F(Scheduling, APausedBoundCallRunsOnceTheGameGoesOn) {
    auto& linker = engine.Scenes().Active().CreateObject("o").AddComponent<Linker>();
    engine.GetTime().SetTimeScale(0);
    linker.CallMethodWithDelay([&linker] { linker.Add(1); }, 1);
    // Five times the delay in paused frames must not count towards it; the full second is still to
    // pass after the game goes on.
    Frames(300);
    EXPECT_EQ(linker.total, 0);
    engine.GetTime().SetTimeScale(1);
    Frames(61);
    EXPECT_EQ(linker.total, 1);
}

TEST_F(Scheduling, TimedActivationShowsItsTargetAfterTheDelay) {
    GameObject& lamp = engine.Scenes().Active().CreateObject("lamp");
    lamp.SetActive(false);
    // The timer has an object of its own, since a component on the hidden lamp would get no
    // callbacks.
    auto& timer = engine.Scenes().Active().CreateObject("timer").AddComponent<TimedActivation>();
    timer.target = &lamp;
    timer.delay = 1;
    Frames(59);
    EXPECT_FALSE(lamp.ActiveSelf());
    Frames(2);
    EXPECT_TRUE(lamp.ActiveSelf());
}

TEST_F(Scheduling, RoutinesWaitGameTimeAndFrames) {
    auto& linker = engine.Scenes().Active().CreateObject("o").AddComponent<Linker>();
    std::vector<std::string> steps;
    // The captured references live in the lambda object and not in the coroutine, so the lambda is
    // kept in a local that outlasts the routine's waits.
    auto routine = [&]() -> Routine {
        steps.push_back("begin");
        co_await WaitFrame{};
        steps.push_back("next frame");
        co_await WaitSeconds{0.5f};
        steps.push_back("half a second");
    };
    linker.StartRoutine(routine());
    EXPECT_EQ(steps, std::vector<std::string>{"begin"}) << "a routine runs to its first wait at once";
    Frames(1);
    EXPECT_EQ(steps.size(), 2u);
    // The half second starts from the frame that ended the first wait, so 29 more frames are too
    // few and 31 are enough.
    Frames(29);
    EXPECT_EQ(steps.size(), 2u);
    Frames(2);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Scheduling, RoutinesStopWhenStoppedHiddenOrRemoved) {
    GameObject& o = engine.Scenes().Active().CreateObject("o");
    auto& linker = o.AddComponent<Linker>();
    std::string error;
    uint64_t byName = StartRoutineByName(linker, "Count", Json::array({0.1f}), error);
    ASSERT_NE(byName, 0u) << error;
    uint64_t second = linker.StartRoutine(linker.Count(0.1f));
    // Seven frames are about 0.117 s, so both routines have counted once. After 13 frames, about
    // 0.217 s, the remaining one has counted again, which makes 3.
    Frames(7);
    EXPECT_EQ(linker.total, 2) << "two routines counting every 0.1 s";
    linker.StopRoutine(second);
    Frames(6);
    EXPECT_EQ(linker.total, 3);
    o.SetActive(false);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u) << "hiding an object stops its routines";
    EXPECT_EQ(linker.StartRoutine(linker.Count(0.1f)), 0u) << "no routine starts on a hidden object";
    o.SetActive(true);
    linker.StartRoutine(linker.Count(0.1f));
    engine.Destroy(o);
    // The component is gone after the first of these frames, so the check below asks the engine
    // and not the linker.
    Frames(20);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(Scheduling, StartRoutineByNameReportsBadNamesAndArguments) {
    auto& linker = engine.Scenes().Active().CreateObject("o").AddComponent<Linker>();
    // The cases are an unknown name, a wrong number of arguments, a wrong argument type, and a
    // method that exists but is no routine. The error is matched by a fragment, so the words
    // around it may change.
    struct Case {
        const char* name;
        Json args;
        const char* error;
    } cases[] = {
        {"Missing", Json::array(), "has no routine"},
        {"Count", Json::array(), "expects 1 argument"},
        {"Count", Json::array({"fast"}), "expected a number"},
        {"Add", Json::array({1}), "not a routine"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(StartRoutineByName(linker, c.name, c.args, error), 0u) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
