/*
 * Forks and executes the built program with its output sent to files in a chosen folder, then lets
 * a test signal it, wait for a file it should write, or collect its exit code and text. The
 * constructor starts the child at once, and the destructor kills and reaps one that nobody waited
 * for. A process can be reaped only once, so `waited_` records that it happened and `status_`
 * keeps the result for later calls.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kestrova::test {

// The built kestrova run as a child process in a working directory of the test's choosing, with
// no content folder named to it unless the test names one.
class ChildProcess {
public:
    struct Outcome {
        bool exited = false;
        int code = 0;
        std::string out;
        std::string err;
    };

    // `folder` is the working directory and holds the child's output files.
    ChildProcess(std::filesystem::path folder, std::vector<std::string> args,
                 std::vector<std::pair<std::string, std::string>> env = {})
        : folder_(std::move(folder)) {
        args.insert(args.begin(), KESTROVA_EXECUTABLE);
        // Added after the test's own variables and set in that order with overwriting, so these
        // three values win over any the test passes under the same names.
        env.emplace_back("SDL_VIDEODRIVER", "offscreen");
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
        env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        pid_ = fork();
        if (pid_ == 0) {
            RunChild(args, env);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int number) const {
        if (!waited_) {  // a reaped child's number may belong to another process by now
            kill(pid_, number);
        }
    }

    Outcome Wait() {
        if (!waited_) {
            // Reaping comes before the files are read, so they hold all that the child wrote. A
            // repeated call skips the wait and reuses the stored status.
            waitpid(pid_, &status_, 0);
            waited_ = true;
        }
        Outcome outcome;
        outcome.exited = WIFEXITED(status_);
        // A child ended by a signal has no exit code and reports -1.
        outcome.code = outcome.exited ? WEXITSTATUS(status_) : -1;
        outcome.out = ReadAll(folder_ / "out.txt");
        outcome.err = ReadAll(folder_ / "err.txt");
        return outcome;
    }

    // Waits until `file` exists, for at most `seconds`; false at once when the child ends first.
    bool AwaitFile(const std::filesystem::path& file, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!std::filesystem::exists(file)) {
            // WNOHANG makes this a poll: it gives 0 while the child runs and its pid once it has
            // ended. The status is kept, so Wait can still report the outcome afterwards.
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                waited_ = true;
                return false;
            }
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    [[noreturn]] void RunChild(std::vector<std::string>& args,
                               const std::vector<std::pair<std::string, std::string>>& env) {
        // Must come first, because the output files below are opened by relative names. Failures
        // leave through _exit, which skips the exit handlers and stream buffers copied from the
        // test process.
        if (chdir(folder_.c_str()) != 0) {
            _exit(126);
        }
        int in = open("/dev/null", O_RDONLY);
        int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Dropped before the test's variables are applied, so a value from the developer's shell
        // is not inherited but one given in `env` still counts.
        unsetenv("KESTROVA_CONTENT");
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

}  // namespace kestrova::test
