/*
 * Runs the headless host on a real data folder and talks to it through control commands, as an
 * outside client would. The preference tests send values that do not fit their type, then block
 * the database folder and restart the host to see what reached the disk. The notice test reaches
 * into the engine for the overlay module, but still reads the result through commands. Hosts
 * started within one test share its folder, so a later host sees what an earlier one stored.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/app/NoticeOverlay.h"
#include "platform/core/Engine.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotSave = "İlerleme kaydedilemiyor\nProgress cannot be saved";

// The headless host on the sandbox with a data folder the test may break before the start.
class EngineModules : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // folder. Removing it first clears what a past process with the same id may have left.
    EngineModules()
        : dataDir(fs::temp_directory_path() /
                  ("kestrova-modules-" + std::to_string(getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    ~EngineModules() override { fs::remove_all(dataDir); }

    std::unique_ptr<HeadlessHost> StartHost() {
        HostConfig config;
        config.headless = true;
        config.dataDir = dataDir;
        config.scene = "scenes/sandbox.json";
        auto host = std::make_unique<HeadlessHost>(config);
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded and the host is still returned.
        EXPECT_TRUE(host->Start(error)) << error;
        return host;
    }
    static Json Ask(HeadlessHost& host, const Json& command) { return host.Control().Handle(command); }

    fs::path dataDir;
};

TEST_F(EngineModules, SetprefRefusesWhatNoStoredKeyCanHold) {
    auto host = StartHost();
    // 1e39 fits a double but exceeds the largest float, about 3.4e38. 2147483648 and -2147483649
    // lie one step outside a 32-bit int, and 18446744073709551615 would turn into -1 if it were
    // simply cast to a signed type.
    const char* const bad[] = {
        R"({"cmd": "setpref", "key": "volume", "float": 1e39})",
        R"({"cmd": "setpref", "key": "volume", "float": -1e39})",
        R"({"cmd": "setpref", "key": "volume", "float": 1.7976931348623157e308})",
        R"({"cmd": "setpref", "key": "para", "int": 2147483648})",
        R"({"cmd": "setpref", "key": "para", "int": -2147483649})",
        R"({"cmd": "setpref", "key": "para", "int": 18446744073709551615})",
        R"({"cmd": "setpref", "key": "", "int": 1})",
        R"({"cmd": "setpref", "key": "para", "int": "1"})",
    };
    for (const char* line : bad) {
        Json answer = Ask(*host, Json::parse(line));
        EXPECT_EQ(answer["ok"], false) << line << " -> " << answer.dump();
    }
    EXPECT_EQ(Ask(*host, {{"cmd", "pref"}, {"key", "volume"}})["float"], 0.0) << "nothing was taken";
    EXPECT_EQ(Ask(*host, {{"cmd", "pref"}, {"key", "para"}})["int"], 0);
    // Just under the largest float, so the check must refuse only what really overflows.
    EXPECT_EQ(Ask(*host, Json::parse(R"({"cmd": "setpref", "key": "volume", "float": 3.4e38})"))["ok"], true);
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array());
}

// A folder where SQLite keeps its -shm leaves the file readable but not writable: the write is
// answered as an error, the player sees the notice, and once the folder is gone the retry stores
// the value and the notice goes.
TEST_F(EngineModules, UnsavedProgressIsAnsweredAsAnErrorAndShownUntilItIsStored) {
    {
        // The inner scope destroys this host before the files beneath it are changed.
        auto host = StartHost();
        ASSERT_EQ(Ask(*host, {{"cmd", "setpref"}, {"key", "para"}, {"int", 70}})["ok"], true);
    }
    // Removing a file that does not exist returns false without throwing, so this works whether or
    // not the first host left one.
    fs::remove(dataDir / "prefs.sqlite-shm");
    ASSERT_TRUE(fs::create_directory(dataDir / "prefs.sqlite-shm"));
    auto host = StartHost();
    EXPECT_EQ(Ask(*host, {{"cmd", "pref"}, {"key", "para"}})["int"], 70);
    Json answer = Ask(*host, {{"cmd", "setpref"}, {"key", "para"}, {"int", 90}});
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("not stored"), std::string::npos) << answer.dump();
    EXPECT_EQ(Ask(*host, {{"cmd", "pref"}, {"key", "para"}})["int"], 90) << "kept for the run";
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array({kCannotSave}));

    fs::remove(dataDir / "prefs.sqlite-shm");
    Ask(*host, {{"cmd", "step"}, {"frames", 61}});
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array());
    // The running host already answers 90 from memory. Only a new host, started after this one is
    // gone, shows that 90 was stored.
    host.reset();
    auto again = StartHost();
    EXPECT_EQ(Ask(*again, {{"cmd", "pref"}, {"key", "para"}})["int"], 90);
}

// A timed notice (the crash report's) goes after its seconds of real time, or at the next tap.
TEST_F(EngineModules, TimedNoticesGoAfterTheirTimeOrAtATap) {
    auto host = StartHost();
    NoticeOverlay* notices = host->GetEngine().GetModule<NoticeOverlay>();
    ASSERT_NE(notices, nullptr);
    notices->ShowFor("bir\none", 1);
    Ask(*host, {{"cmd", "step"}, {"frames", 50}});
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array({"bir\none"}));
    // 50 + 11 = 61 frames, which at 60 frames a second is just over the notice's one second.
    Ask(*host, {{"cmd", "step"}, {"frames", 11}});
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array());
    // 100 seconds cannot run out in a few frames, so only the tap can take this notice away.
    notices->ShowFor("iki\ntwo", 100);
    Ask(*host, {{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(Ask(*host, {{"cmd", "tap"}, {"x", 10}, {"y", 10}})["ok"], true);
    EXPECT_EQ(Ask(*host, {{"cmd", "notices"}})["notices"], Json::array());
}

}  // namespace
