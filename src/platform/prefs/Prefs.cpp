#include "platform/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsFile.h"

namespace kestrova {

static_assert(sizeof(int) == sizeof(int32_t), "stored integer keys are 32-bit");

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dataDir, Log& log) {
    return std::unique_ptr<Prefs>(new Prefs(PrefsFile::Open(dataDir, log), log));
}

std::filesystem::path Prefs::DefaultDataDir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "kestrova";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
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
        values_.insert_or_assign(std::move(entry.key), entry.value);
    }
}

Prefs::~Prefs() = default;

int Prefs::GetInt(std::string_view key) const {
    const PrefValue* value = Find(key);
    const int32_t* integer = value ? std::get_if<int32_t>(value) : nullptr;
    return integer ? *integer : 0;
}

float Prefs::GetFloat(std::string_view key) const {
    const PrefValue* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : 0.0f;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store(key, PrefValue(static_cast<int32_t>(value)));
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        log_.Error("prefs: refused to store NaN under \"" + std::string(key) + "\"");
        return;
    }
    Store(key, PrefValue(value));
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

void Prefs::Store(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        // The volume slider and the counters rewrite unchanged values; a commit would buy nothing.
        return;
    }
    // The copy takes the value even when the commit fails, so the run goes on consistently.
    file_->Write(key, value);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

}  // namespace kestrova
