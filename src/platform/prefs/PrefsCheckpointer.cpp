#include "platform/prefs/PrefsCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace kestrova {

namespace {

// A page or two of -wal per commit: a short fold, and a small -wal to replay after a kill.
constexpr int kCommitsPerCheckpoint = 200;
// The -wal starts over only once every frame in it is folded, so frames written during a checkpoint
// are folded soon after rather than with the next batch.
constexpr std::chrono::milliseconds kCatchUpDelay{10};

}  // namespace

std::unique_ptr<PrefsCheckpointer> PrefsCheckpointer::Start(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The main connection folds what is left when the game quits.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A connection learns that the file is in write-ahead mode on its first read; until then a
    // checkpoint does nothing.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::unique_ptr<PrefsCheckpointer>(new PrefsCheckpointer(db));
}

PrefsCheckpointer::PrefsCheckpointer(sqlite3* db)
    : db_(db), thread_([this](std::stop_token stop) { Run(stop); }) {}

PrefsCheckpointer::~PrefsCheckpointer() {
    thread_.request_stop();
    thread_.join();
    sqlite3_close_v2(db_);
}

void PrefsCheckpointer::NoteCommit() {
    if (commits_.fetch_add(1, std::memory_order_relaxed) + 1 == kCommitsPerCheckpoint) {
        // Taking the lock orders the count before a thread that is about to wait.
        { std::lock_guard<std::mutex> lock(mutex_); }
        wake_.notify_one();
    }
}

void PrefsCheckpointer::Run(std::stop_token stop) {
    auto due = [this] { return commits_.load() >= kCommitsPerCheckpoint; };
    bool behind = false;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop.stop_requested()) {
        if (behind) {
            wake_.wait_for(lock, stop, kCatchUpDelay, due);
        } else {
            wake_.wait(lock, stop, due);
        }
        if (stop.stop_requested()) {
            break;
        }
        commits_.store(0);
        lock.unlock();
        int logFrames = 0;
        int folded = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
            failed_.store(true);
        }
        behind = rc == SQLITE_OK && folded < logFrames;
        lock.lock();
    }
}

}  // namespace kestrova
