#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/TempFolder.h"

namespace kestrova {
namespace {

using PrefsKill = testing::TempFolder;

// Writes like the game's firing loop (one new row and one rewritten counter per shot) and reports
// each shot whose writes returned. Bounded so a child whose parent has gone does not run forever.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dataDir, int reportFd) {
    Log log;
    std::unique_ptr<Prefs> prefs = Prefs::Open(dataDir, log);
    for (int32_t shot = 1; shot <= 1000000; ++shot) {
        prefs->SetInt("shot" + std::to_string(shot), shot);
        prefs->SetInt("boncukAdeti", -shot);
        if (write(reportFd, &shot, sizeof shot) != sizeof shot) {
            break;
        }
    }
    _exit(0);
}

TEST_F(PrefsKill, KilledWriterLosesNoWriteThatHadReturned) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(Root(), fds[1]);
    }
    close(fds[1]);

    constexpr int kShotsBeforeKill = 1500;
    int32_t lastReported = 0;
    int32_t shot = 0;
    while (read(fds[0], &shot, sizeof shot) == sizeof shot) {
        lastReported = shot;
        if (shot == kShotsBeforeKill) {
            kill(child, SIGKILL);
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before the kill";
    ASSERT_GE(lastReported, kShotsBeforeKill);

    Log log;
    std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
    EXPECT_FALSE(testing::HasLevel(log, "error: "));
    int missing = 0;
    for (int32_t i = 1; i <= lastReported; ++i) {
        missing += prefs->GetInt("shot" + std::to_string(i)) == i ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << lastReported << " reported shots";
    // The shot after the last report may have committed before the kill.
    int32_t counter = prefs->GetInt("boncukAdeti");
    EXPECT_TRUE(counter == -lastReported || counter == -lastReported - 1) << counter;
}

}  // namespace
}  // namespace kestrova
