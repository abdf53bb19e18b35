#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

// What the game leaves behind when it dies of a fatal signal, so the next start can say so.
//
// Install() sets handlers for SIGSEGV, SIGABRT, SIGFPE, SIGBUS and SIGILL. The handler writes
// `crash-<UTC date>-<time>.txt` (the signal, the faulting address and the stack from glibc's
// backtrace) into the data folder using only async-signal-safe calls, tells standard error, and then
// lets the signal end the process as it would have without the handler. The next start moves such
// reports to `crash-reports/` (TakeEarlierReports), logs them and offers them to the player once.
class CrashReport {
public:
    // For the executable only: tests and tools that link the engine keep the default handlers.
    // `dataDir` may be empty (no data folder known): the report then goes to standard error only.
    // A second call changes the folder.
    static void Install(const std::filesystem::path& dataDir);
    // Moves every `crash-*.txt` in `dataDir` to `dataDir/crash-reports/` and answers their new paths,
    // oldest first. Reports that cannot be moved are left (and offered again next time).
    static std::vector<std::filesystem::path> TakeEarlierReports(const std::filesystem::path& dataDir);
    // The folder inside the data folder that keeps reports already offered.
    static constexpr const char* kFolderName = "crash-reports";
};

}  // namespace kestrova
