#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace kestrova {

// Folds the -wal back into the database file on a thread of its own. A checkpoint fsyncs both files
// (several milliseconds on a slow disk); left to SQLite's automatic checkpoint it would land on the
// write that crosses the threshold, in the middle of a frame. The passive checkpoint used here never
// blocks the main thread's writes.
class PrefsCheckpointer {
public:
    // Opens a second connection to `file` (already checked and in write-ahead mode). Null when it
    // cannot be opened; the caller then keeps SQLite's automatic checkpoint.
    static std::unique_ptr<PrefsCheckpointer> Start(const std::filesystem::path& file);
    // Stops the thread (finishing a checkpoint under way) and closes its connection.
    ~PrefsCheckpointer();
    PrefsCheckpointer(const PrefsCheckpointer&) = delete;
    PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

    // Main thread, after each committed write: every so many commits wakes the thread.
    void NoteCommit();
    // Main thread: true once, after a checkpoint failed for a reason other than a busy lock.
    bool TakeFailure() { return failed_.exchange(false); }

private:
    explicit PrefsCheckpointer(sqlite3* db);
    void Run(std::stop_token stop);

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::atomic<int> commits_{0};
    std::atomic<bool> failed_{false};
    // Last, so the thread starts after everything it uses and stops before it goes.
    std::jthread thread_;
};

}  // namespace kestrova
