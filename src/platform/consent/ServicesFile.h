#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

class Log;

// The installation's settings of the advertising and consent services: `<data>/services.json`, one
// object per service, with environment variables overriding single values:
//   {"ads": {"bannerUnit": "house/banner", "fillRate": 1}, "consent": {"required": true}}
// A missing file is no fault (every setting keeps its default). An unreadable or malformed file is
// reported once with its name and ignored as a whole; a value of the wrong kind is reported with the
// file and the key (or the variable) and skipped, so the default stays.
class ServicesFile {
public:
    static constexpr const char* kFileName = "services.json";
    // Looks up an environment variable; none when unset.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static Environment ProcessEnvironment();

    // `log` must outlive the result.
    static ServicesFile Read(const std::filesystem::path& dataDir, Log& log,
                             Environment environment = ProcessEnvironment());

    const std::filesystem::path& Path() const { return path_; }
    // True when the file exists but could not be used.
    bool Malformed() const { return malformed_; }

    // Each reads `section.key`: the variable `envName` when it is set, else the file's value; when
    // neither gives a usable value, `value` keeps what it held.
    void Text(std::string_view section, std::string_view key, const std::string& envName,
              std::string& value) const;
    void Flag(std::string_view section, std::string_view key, const std::string& envName, bool& value) const;
    // Numbers outside [min, max] are reported and skipped.
    void Number(std::string_view section, std::string_view key, const std::string& envName, double& value,
                double min, double max) const;
    void Integer(std::string_view section, std::string_view key, const std::string& envName, int& value,
                 int min, int max) const;
    // Reports keys of `section` that are none of `known` (a misspelt setting would silently do nothing).
    void ReportUnknownKeys(std::string_view section, std::initializer_list<std::string_view> known) const;

private:
    ServicesFile(std::filesystem::path path, Log& log, Environment environment)
        : path_(std::move(path)), log_(&log), environment_(std::move(environment)) {}
    const Json* FileValue(std::string_view section, std::string_view key) const;
    void ReportFileValue(std::string_view section, std::string_view key, const std::string& expected) const;
    void ReportVariable(const std::string& envName, const std::string& text,
                        const std::string& expected) const;

    std::filesystem::path path_;
    Log* log_;
    Environment environment_;
    Json doc_ = Json::object();
    bool malformed_ = false;
};

}  // namespace kestrova
