#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefValue.h"

namespace kestrova {

class Log;
class PrefsCheckpointer;

// The SQLite side of the stored key table: one connection to `dataDir/prefs.sqlite`, or to an
// in-memory database when no file can be used, and the prepared statement every write goes through.
// Single-threaded: only the main thread calls it.
//
// Durability: the file runs with a write-ahead journal and synchronous=NORMAL. A commit appends the
// changed page to the -wal file and returns without fsync, so it sits in the operating system's page
// cache, which outlives the process: a crash or a kill of the game loses no write that had returned.
// A power cut or an operating-system crash may lose the writes since the last checkpoint (the file
// stays consistent, it only goes back in time); a frame cannot afford an fsync per shot to cover that.
// Checkpoints run on a thread of their own (PrefsCheckpointer), so writes at the game's pace never
// wait for the disk.
class PrefsFile {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Never fails. A damaged file is logged, moved aside as `prefs.sqlite.damaged-<n>` with its -wal,
    // -shm and -journal files and replaced by a fresh one; a folder that cannot be used, or a file held
    // by another process, gives an in-memory database. `log` must outlive the result. Without
    // `checkpointThread`, SQLite's own checkpoint folds the -wal on the writing thread (tools that open
    // many files for a moment, where a thread per file costs more than the writes).
    static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& dataDir, Log& log,
                                           bool checkpointThread = true);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // The rows found at open (once; later calls give none). Rows whose value no build of ours writes
    // are logged and left out.
    std::vector<PrefEntry> TakeLoaded();
    // Commits one value before returning; false with `error` set when it is not stored (disk full,
    // read-only file or folder, -shm unusable, file held by another process). Logs nothing: the
    // caller keeps the value and says what it does about it.
    bool Write(std::string_view key, const PrefValue& value, std::string& error);
    // Commits all of `entries` in one transaction, or none of them (false with `error` set).
    bool WriteAll(const std::vector<PrefEntry>& entries, std::string& error);
    // Replaces the connection with a new one to the same file (after writes failed); false with
    // `error` set when the file cannot be opened and checked now. The file's rows are not loaded.
    bool Reopen(std::string& error);

    // True when nothing written survives the run.
    bool InMemory() const { return path_.empty(); }
    // The database file; empty when in memory.
    const std::filesystem::path& Path() const { return path_; }

    // The open database; defined where it is used.
    struct Connection;

private:
    PrefsFile(std::unique_ptr<Connection> connection, std::filesystem::path path, Log& log,
              bool checkpointThread);
    void StartCheckpointer(bool warn);
    bool Upsert(std::string_view key, const PrefValue& value, std::string& error);
    void NoteCommit();
    static std::unique_ptr<PrefsFile> OpenInMemory(Log& log, const std::string& why);

    std::unique_ptr<Connection> connection_;
    // After the connection: it stops before the main connection closes.
    std::unique_ptr<PrefsCheckpointer> checkpointer_;
    std::filesystem::path path_;
    Log& log_;
    bool checkpointThread_;
};

}  // namespace kestrova
