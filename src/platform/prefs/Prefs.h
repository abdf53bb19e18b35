#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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
// A key holds one value of one type, the type of its last write. Reading a key as the other type reads
// 0, as an absent key does: the game keeps its integer and float keys apart and never mixes them, and
// a converted value would hide such a mistake behind a plausible number.
class Prefs : public EngineModule {
public:
    // Opens (creating as needed) `dataDir/prefs.sqlite`. Never fails: a damaged file is moved aside and
    // the table starts empty; an unusable folder gives a table that lasts for this run. Both are logged
    // as errors. `log` must outlive the result.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, Log& log);
    // `$XDG_DATA_HOME/kestrova`, else `$HOME/.local/share/kestrova` (the account's home folder when
    // HOME is unset); empty when no home folder is known.
    static std::filesystem::path DefaultDataDir();

    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // 0 when the key is absent or holds a float.
    int GetInt(std::string_view key) const;
    // 0 when the key is absent or holds an integer.
    float GetFloat(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    // A NaN is refused with an error: SQLite cannot store it and no setting of the game means it.
    void SetFloat(std::string_view key, float value);
    // True when the key holds a value of either type.
    bool Has(std::string_view key) const;
    // Every key with its value, sorted by key (tools and the control interface).
    std::vector<PrefEntry> Entries() const;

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
    void Store(std::string_view key, PrefValue value);

    std::unique_ptr<PrefsFile> file_;
    Log& log_;
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace kestrova
