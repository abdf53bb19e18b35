/*
 * Serves preferences from a map in memory and writes each change through to a PrefsFile. Store
 * updates the map and marks the key in pending_ before it tries the file, so a failed write loses
 * nothing while the program runs and reads already see the new value. A key leaves pending_ only
 * once its value is written or it has none. AfterUpdate retries the backlog from time to time and
 * the destructor tries once more; failing_ limits the log to one message per outage and one on
 * recovery.
 */
#include "platform/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFile.h"

namespace kestrova {

namespace {

// About a second at the game's frame rate: often enough that a freed disk is used soon, rarely
// enough that a failing file costs nothing noticeable.
constexpr int kRetryFrames = 60;

}  // namespace

static_assert(sizeof(int) == sizeof(int32_t), "stored integer keys are 32-bit");

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dataDir, Log& log, bool checkpointThread) {
    return std::unique_ptr<Prefs>(new Prefs(PrefsFile::Open(dataDir, log, checkpointThread), log));
}

std::filesystem::path Prefs::DefaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for HOME below.
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "kestrova";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without HOME the user's account entry supplies the directory; if that fails too, the
        // result is an empty path.
        const passwd* account = getpwuid(getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (!home || !*home) {
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share" / "kestrova";
}

Prefs::Prefs(std::unique_ptr<PrefsFile> file, Log& log) : file_(std::move(file)), log_(log) {
    for (PrefEntry& entry : file_->TakeLoaded()) {
        // If a key was loaded twice, the later entry wins.
        values_.insert_or_assign(std::move(entry.key), entry.value);
    }
}

Prefs::~Prefs() {
    if (pending_.empty()) {
        return;
    }
    // Last chance for the backlog; whatever is still pending afterwards exists only in this
    // object's memory.
    RetryPending();
    if (!pending_.empty()) {
        log_.Error("prefs: " + std::to_string(pending_.size()) + " values could not be stored in " +
                   file_->Path().string() + " and are lost (first: \"" + *pending_.begin() + "\")");
    }
}

int Prefs::GetInt(std::string_view key) const {
    const PrefValue* value = Find(key);
    // The stored type must match: a key holding a float reads as 0 here, with no conversion, just
    // as a missing key does.
    const int32_t* integer = value ? std::get_if<int32_t>(value) : nullptr;
    return integer ? *integer : 0;
}

float Prefs::GetFloat(std::string_view key) const {
    const PrefValue* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : 0.0f;
}

bool Prefs::SetInt(std::string_view key, int value, std::string* error) {
    return Store(key, PrefValue(static_cast<int32_t>(value)), error);
}

bool Prefs::SetFloat(std::string_view key, float value, std::string* error) {
    // NaN also never equals itself, so Store could not recognise it as unchanged.
    if (!std::isfinite(value)) {
        std::string why = "refused to store " + std::to_string(value) + " under \"" + std::string(key) +
                          "\": not a finite number";
        log_.Error("prefs: " + why);
        if (error) {
            *error = why;
        }
        return false;
    }
    return Store(key, PrefValue(value), error);
}

void Prefs::AfterUpdate() {
    // Calls are counted only while something is pending; the 60th such call resets the count and
    // retries.
    if (pending_.empty() || ++framesSinceRetry_ < kRetryFrames) {
        return;
    }
    framesSinceRetry_ = 0;
    RetryPending();
}

void Prefs::RetryPending() {
    if (pending_.empty()) {
        return;
    }
    std::string error;
    // The file is reopened before any write is tried; if that fails, the backlog stays as it is
    // for the next retry.
    if (!file_->Reopen(error)) {
        NoteFailure(*pending_.begin(), error);
        return;
    }
    WriteAllPending(error);
}

bool Prefs::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<PrefEntry> Prefs::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        entries.push_back(PrefEntry{key, value});
    }
    // Sorted so that callers get an order that depends on the keys alone.
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

bool Prefs::InMemory() const {
    return file_->InMemory();
}

const std::filesystem::path& Prefs::FilePath() const {
    return file_->Path();
}

const PrefValue* Prefs::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Prefs::Store(std::string_view key, PrefValue value, std::string* error) {
    auto it = values_.find(key);
    bool pending = pending_.find(key) != pending_.end();
    // Equality covers the type too, so integer 1 replaced by float 1.0 is stored. An unchanged
    // value that is still pending goes on to another attempt.
    if (it != values_.end() && it->second == value && !pending) {
        // The volume slider and the counters rewrite unchanged values; a commit would buy nothing.
        return true;
    }
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
    // Marked before the attempt, so a failure needs no further bookkeeping; success removes the
    // mark in WritePending.
    if (!pending) {
        pending_.emplace(key);
    }
    std::string why;
    if (Flush(key, why)) {
        return true;
    }
    if (error) {
        *error = why;
    }
    return false;
}

bool Prefs::Flush(std::string_view first, std::string& error) {
    // While the file refuses writes, each write costs one failed attempt, not one per pending value.
    if (!WritePending(std::string(first), error)) {
        NoteFailure(first, error);
        return false;
    }
    // The result speaks for the caller's key alone, which is stored by now. With keys a and b
    // pending and b just set, b is written by itself, then a in the batch; if a fails, it stays
    // pending and is logged, yet the caller still gets true.
    std::string otherError;
    WriteAllPending(otherError);
    return true;
}

bool Prefs::WritePending(const std::string& key, std::string& error) {
    auto value = values_.find(key);
    // A pending key without a value has nothing to write and is simply dropped from the set.
    if (value != values_.end() && !file_->Write(key, value->second, error)) {
        return false;
    }
    pending_.erase(key);
    return true;
}

bool Prefs::WriteAllPending(std::string& error) {
    // Reached when WritePending has just stored the last pending key, so recovery must be noted
    // here as well.
    if (pending_.empty()) {
        NoteRecovery();
        return true;
    }
    // One transaction: one commit to the -wal for the whole backlog, which a nearly full disk can take.
    std::vector<PrefEntry> entries;
    entries.reserve(pending_.size());
    for (const std::string& key : pending_) {
        if (auto value = values_.find(key); value != values_.end()) {
            entries.push_back(PrefEntry{key, value->second});
        }
    }
    // On failure the whole set stays pending, and all of it is sent again next time.
    if (!file_->WriteAll(entries, error)) {
        NoteFailure(*pending_.begin(), error);
        return false;
    }
    pending_.clear();
    NoteRecovery();
    return true;
}

void Prefs::NoteFailure(std::string_view key, const std::string& error) {
    // Only the first failure of an outage is logged; NoteRecovery lowers the flag, so the next
    // outage is reported again.
    if (failing_) {
        return;
    }
    failing_ = true;
    log_.Error("prefs: cannot store \"" + std::string(key) + "\" in " + file_->Path().string() + " (" +
               error + "); written values are kept in memory and stored once the file can be written");
}

void Prefs::NoteRecovery() {
    if (!failing_) {
        return;
    }
    failing_ = false;
    log_.Warning("prefs: " + file_->Path().string() + " can be written again; every kept value is stored");
}

}  // namespace kestrova
