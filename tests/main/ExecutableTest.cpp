/*
 * Starts the built program as a child process and judges it from outside, by how it ended, what it
 * printed and which files it left. A test hands Run the arguments and the commands for standard
 * input, and gets back an Outcome once the child has ended. Runs within one test share a data
 * folder, which is how a report left by one run reaches the next; the folder is new for each test.
 * Commands are JSON, one to a line, and come from standard input or a script file.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/CrashReport.h"

namespace {

namespace fs = std::filesystem;

// A code of 0 does not by itself mean success, because a run ended by a signal leaves it at 0 too.
// Check `exited` along with it.
struct Outcome {
    bool exited = false;
    int code = 0;    // exit code when exited
    int signal = 0;  // the signal that ended it otherwise
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built kestrova in a folder of its own per test, run as a child with `input` on standard input.
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrova-exe-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real folder
        // name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // Only the unreadable script test creates this file; elsewhere chmod fails and its result
        // is ignored.
        chmod((dir / "locked.txt").c_str(), 0644);
        fs::remove_all(dir);
    }

    // Blocks until the child ends, with no time limit, so the commands given must lead to an exit.
    // Output goes to files rather than pipes, so a long log cannot stall the child on a full pipe.
    // Each run overwrites those files, which is why they are read into the Outcome before
    // returning.
    Outcome Run(std::vector<std::string> args, const std::string& input, std::vector<std::string> env = {}) {
        // The temporary stream closes at the end of this statement, so the input is written out
        // before the child opens it.
        std::ofstream(dir / "in.txt") << input;
        args.insert(args.begin(), KESTROVA_EXECUTABLE);
        // These are added after the caller's variables and set in order, so they win over a
        // caller's entry of the same name. They let the program run without a display or a sound
        // device.
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        // The crash must reach the game's handler, not the sanitizer's.
        env.push_back(
            "ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
            "detect_leaks=0");
        pid_t child = fork();
        if (child == 0) {
            int in = open((dir / "in.txt").c_str(), O_RDONLY);
            int out = open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            for (const std::string& variable : env) {
                // putenv keeps the pointer instead of copying the text, so the strings must stay
                // alive until execv, as `env` does.
                putenv(const_cast<char*>(variable.c_str()));
            }
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit leaves without running the exit handlers or
            // flushing the buffers inherited from the test process. The parent sees an ordinary
            // exit with code 127.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        Outcome outcome;
        outcome.exited = WIFEXITED(status);
        outcome.code = outcome.exited ? WEXITSTATUS(status) : 0;
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        outcome.out = ReadAll(dir / "out.txt");
        outcome.err = ReadAll(dir / "err.txt");
        return outcome;
    }
    std::vector<std::string> Headless() const {
        return {"--headless", "--data-dir", (dir / "data").string(), "--scene", "scenes/sandbox.json"};
    }
    std::vector<fs::path> Reports(const fs::path& folder) const {
        std::vector<fs::path> found;
        std::error_code ec;
        // With the error code given, a folder that does not exist yields an empty list instead of
        // an exception.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            // Subfolders are not searched, so a report moved into crash-reports/ no longer counts.
            // That folder's own name starts with "crash-" as well, and the test for a regular file
            // keeps it out.
            if (entry.is_regular_file() && entry.path().filename().string().rfind("crash-", 0) == 0) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path dir;
};

struct ScriptCase {
    const char* name;
    const char* script;  // relative to the test's folder
    const char* says;
};

// A script that cannot be read must never pass for an empty one (exit 0, nothing done).
TEST_F(Executable, UnreadableScriptIsAnErrorWithANonZeroExit) {
    // The content is a valid script that would exit with 0, so a program that read it despite the
    // permissions would fail the checks.
    std::ofstream(dir / "locked.txt") << "{\"cmd\":\"quit\"}\n";
    chmod((dir / "locked.txt").c_str(), 0);
    fs::create_directory(dir / "folder");
    const ScriptCase cases[] = {
        {"folder", "folder", "is a folder"},
        {"missing", "missing.txt", "cannot read the script"},
        {"through a file", "locked.txt/inner", "cannot read the script"},
        {"no permission", "locked.txt", "cannot read the script"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The skip goes by the case's name, so renaming the case means changing this too.
        if (std::string(c.name) == "no permission" && geteuid() == 0) {
            continue;  // root reads it anyway
        }
        std::vector<std::string> args = Headless();
        args.push_back("--script");
        args.push_back((dir / c.script).string());
        Outcome outcome = Run(args, "");
        EXPECT_TRUE(outcome.exited);
        EXPECT_NE(outcome.code, 0);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "") << "nothing ran";
    }
    // The counterpart: the same options with a readable script must exit with 0 and report frame
    // 1, so the failures above come from the scripts and not from the way the program is started.
    std::ofstream(dir / "good.txt") << "{\"cmd\":\"step\",\"frames\":1}\n{\"cmd\":\"quit\"}\n";
    std::vector<std::string> args = Headless();
    args.push_back("--script");
    args.push_back((dir / "good.txt").string());
    Outcome good = Run(args, "");
    EXPECT_TRUE(good.exited && good.code == 0) << good.err;
    EXPECT_NE(good.out.find("\"frame\":1"), std::string::npos) << good.out;
}

// A run that dies of a fatal signal leaves a report with the stack; the next start logs it, offers
// it on screen, and moves it to crash-reports/ so that it is offered once.
TEST_F(Executable, FatalSignalLeavesAReportTheNextStartOffersOnce) {
    for (const char* signalName : {"SIGSEGV", "SIGABRT"}) {
        SCOPED_TRACE(signalName);
        // Clears what the previous signal's round moved there, so each round starts without old
        // reports.
        fs::remove_all(dir / "data" / kestrova::CrashReport::kFolderName);
        std::string crash = std::string("{\"cmd\":\"crash\",\"signal\":\"") + signalName + "\"}\n";
        // The variable unlocks the crash command; without it the command is refused, as the last
        // test checks.
        Outcome crashed = Run(Headless(), crash, {"KESTROVA_CRASH_TEST=1"});
        // Writing the report must not turn the crash into a normal exit: the signal still has to
        // end the process.
        EXPECT_FALSE(crashed.exited);
        EXPECT_NE(crashed.signal, 0);
        std::vector<fs::path> reports = Reports(dir / "data");
        ASSERT_EQ(reports.size(), 1u) << crashed.err;
        std::string report = ReadAll(reports[0]);
        EXPECT_NE(report.find(signalName), std::string::npos) << report;
        EXPECT_NE(report.find("stack:\n"), std::string::npos);
        EXPECT_NE(report.find("kestrova"), std::string::npos) << "frames of the game: " << report;
        EXPECT_NE(crashed.err.find(reports[0].string()), std::string::npos) << crashed.err;

        // The second start uses the same data folder. The two messages checked below are worded
        // differently, so one cannot stand in for the other.
        Outcome next = Run(Headless(), "{\"cmd\":\"log\"}\n{\"cmd\":\"notices\"}\n{\"cmd\":\"quit\"}\n");
        EXPECT_TRUE(next.exited && next.code == 0) << next.err;
        const std::string name = reports[0].filename().string();
        EXPECT_NE(next.out.find("stopped unexpectedly"), std::string::npos) << next.out;
        EXPECT_NE(next.out.find("The game closed unexpectedly last time. Report: crash-reports/" + name),
                  std::string::npos)
            << next.out;
        EXPECT_TRUE(Reports(dir / "data").empty());
        EXPECT_TRUE(fs::exists(dir / "data" / "crash-reports" / name));

        Outcome third = Run(Headless(), "{\"cmd\":\"notices\"}\n{\"cmd\":\"quit\"}\n");
        // "unexpectedly" occurs in both messages above, so its absence rules out either wording.
        EXPECT_EQ(third.out.find("unexpectedly"), std::string::npos) << "offered once: " << third.out;
    }
}

TEST_F(Executable, CrashCommandExistsOnlyWhenAsked) {
    Outcome outcome = Run(Headless(), "{\"cmd\":\"crash\"}\n{\"cmd\":\"quit\"}\n");
    // The refused command must leave the program running, so that it goes on to read the quit and
    // exits normally.
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\"ok\":false"), std::string::npos) << outcome.out;
    EXPECT_TRUE(Reports(dir / "data").empty());
}

}  // namespace
