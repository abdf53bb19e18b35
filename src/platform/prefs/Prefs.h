#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/prefs/PrefValue.h"

namespace kestrova {

class Log;
class PrefsFile;

// The stored key table: integers and floats by text key, kept in `prefs.sqlite` in the data folder.
// Reads come from an in-memory copy; every write that changes a value is committed before it returns
// (see PrefsFile for what survives what). Main thread only.
//
// When the file cannot take a write (disk full, read-only file, unusable -shm), the value stays in
// memory as pending: every later write, and a retry about once a second, tries to store all pending
// values, so once the file works again nothing written in the run is lost. Such an episode is logged
// when it starts and when it ends, and StoreFailing() says whether one is going on (the host shows a
// notice to the player).
//
// A key holds one value of one type, the type of its last write. Reading a key as the other type reads
// 0, as an absent key does: the game keeps its integer and float keys apart and never mixes them, and
// a converted value would hide such a mistake behind a plausible number.
class Prefs : public EngineModule {
public:
    // Opens (creating as needed) `dataDir/prefs.sqlite`. Never fails: a damaged file is moved aside and
    // the table starts empty; an unusable folder gives a table that lasts for this run. Both are logged
    // as errors. `log` must outlive the result. `checkpointThread` as in PrefsFile::Open.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, Log& log,
                                       bool checkpointThread = true);
    // `$XDG_DATA_HOME/kestrova`, else `$HOME/.local/share/kestrova` (the account's home folder when
    // HOME is unset); empty when no home folder is known.
    static std::filesystem::path DefaultDataDir();

    // Tries once more to store pending values; those that still fail are logged as lost.
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // 0 when the key is absent or holds a float.
    int GetInt(std::string_view key) const;
    // 0 when the key is absent or holds an integer.
    float GetFloat(std::string_view key) const;
    // True when the value is stored. False with `error` set (when given) when the file did not take
    // it: the value is then read back for the rest of the run and stored as soon as the file works.
    bool SetInt(std::string_view key, int value, std::string* error = nullptr);
    // As SetInt. A NaN or an infinity is refused (false, nothing changes): no setting of the game
    // means one, and SQLite cannot keep a NaN.
    bool SetFloat(std::string_view key, float value, std::string* error = nullptr);
    // True when the key holds a value of either type.
    bool Has(std::string_view key) const;
    // Every key with its value, sorted by key (tools and the control interface).
    std::vector<PrefEntry> Entries() const;

    // True while written values wait in memory because the file does not take them.
    bool StoreFailing() const { return failing_; }
    size_t PendingCount() const { return pending_.size(); }
    // Opens the file afresh and stores what is pending (the periodic retry calls this).
    void RetryPending();
    // Counts frames towards the periodic retry.
    void AfterUpdate() override;

    // True when the table lasts only for this run (no usable data folder).
    bool InMemory() const;
    // The database file; empty when in memory.
    const std::filesystem::path& FilePath() const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    Prefs(std::unique_ptr<PrefsFile> file, Log& log);
    const PrefValue* Find(std::string_view key) const;
    bool Store(std::string_view key, PrefValue value, std::string* error);
    // Writes `first`; when that works, every other pending key in one transaction.
    bool Flush(std::string_view first, std::string& error);
    bool WritePending(const std::string& key, std::string& error);
    bool WriteAllPending(std::string& error);
    void NoteFailure(std::string_view key, const std::string& error);
    void NoteRecovery();

    std::unique_ptr<PrefsFile> file_;
    Log& log_;
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
    // Keys whose value in `values_` is not in the file yet.
    std::set<std::string, std::less<>> pending_;
    // A failure episode is going on (logged when it starts and when it ends).
    bool failing_ = false;
    int framesSinceRetry_ = 0;
};

}  // namespace kestrova
