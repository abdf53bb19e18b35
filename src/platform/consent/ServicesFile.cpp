/*
 * Loads the services file once and then answers typed lookups from it, with the environment asked
 * first at each lookup. Reading either accepts the whole document or leaves it an empty object, so
 * later lookups need no check for a failed load: they find nothing in the file and the caller's
 * value stands. A flag or number variable that can't be used is reported and the lookup falls
 * through to the file, while a text variable wins whatever it holds.
 */
#include "platform/consent/ServicesFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace kestrova {

namespace {

std::string Key(std::string_view section, std::string_view key) {
    return std::string(section) + "." + std::string(key);
}

// Takes a copy so that it can be lowercased in place: "Yes" and "ON" both match. Other text, the
// empty one included, gives no value, which the caller reports.
std::optional<bool> ParseFlag(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "1" || text == "true" || text == "yes" || text == "on") {
        return true;
    }
    if (text == "0" || text == "false" || text == "no" || text == "off") {
        return false;
    }
    return std::nullopt;
}

// The whole text must be the number. from_chars stops at the first character it can't use, so
// "1.5" read as an int ends at the point and is refused, as are "5s", a leading space or plus
// sign, and a value too large for T. It ignores the locale, so the decimal mark is a point
// everywhere.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A stream prints 30 as "30", where std::to_string would give "30.000000" for a double.
std::string Range(double min, double max) {
    std::ostringstream out;
    out << "a number from " << min << " to " << max;
    return out.str();
}

}  // namespace

// getenv returns null for an unset variable. The text is copied because a later change to the
// environment may invalidate the pointer.
ServicesFile::Environment ServicesFile::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

ServicesFile ServicesFile::Read(const std::filesystem::path& dataDir, Log& log, Environment environment) {
    ServicesFile file(dataDir / kFileName, log, std::move(environment));
    std::error_code ec;
    // An empty directory would make the path relative and pick up a services.json from the working
    // directory, so it counts as having no file.
    if (dataDir.empty() || !std::filesystem::exists(file.path_, ec)) {
        return file;
    }
    std::ifstream in(file.path_);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // below.
    Json doc = Json::parse(text.str(), nullptr, false);
    std::string problem;
    if (!in) {
        problem = "cannot be read";
    } else if (doc.is_discarded()) {
        problem = "is not valid JSON";
    } else if (!doc.is_object()) {
        problem = "is not a JSON object";
    }
    // Checks that each section is an object, which the lookups rely on. A document that is no
    // object starts at its end, so the loop is skipped, and the first problem found stops it. For
    // example, {"ads": 1} is refused as a whole, with any good sections beside it.
    for (auto it = doc.is_object() ? doc.begin() : doc.end(); problem.empty() && it != doc.end(); ++it) {
        if (!it->is_object()) {
            problem = "has \"" + it.key() + "\" that is not an object";
        }
    }
    if (!problem.empty()) {
        file.malformed_ = true;
        log.Error("service settings: " + file.path_.string() + " " + problem +
                  "; the defaults are used (environment variables still apply)");
        return file;
    }
    // Stored only after every check has passed; the returns above leave `doc_` an empty object.
    file.doc_ = std::move(doc);
    return file;
}

// Null covers both a missing section and a missing key. The pointer leads into `doc_` and is good
// only while this object lives unchanged.
const Json* ServicesFile::FileValue(std::string_view section, std::string_view key) const {
    auto s = doc_.find(section);
    if (s == doc_.end()) {
        return nullptr;
    }
    auto v = s->find(key);
    return v == s->end() ? nullptr : &*v;
}

void ServicesFile::ReportFileValue(std::string_view section, std::string_view key,
                                   const std::string& expected) const {
    log_->Error("service settings: " + path_.string() + ": " + Key(section, key) + " must be " + expected +
                "; the default is used");
}

void ServicesFile::ReportVariable(const std::string& envName, const std::string& text,
                                  const std::string& expected) const {
    log_->Error("service settings: environment variable " + envName + "=\"" + text + "\" must be " +
                expected + "; it is ignored");
}

void ServicesFile::Text(std::string_view section, std::string_view key, const std::string& envName,
                        std::string& value) const {
    // Any text is acceptable, so a variable set to an empty text still overrides the file and
    // empties `value`.
    if (std::optional<std::string> env = environment_(envName)) {
        value = *env;
        return;
    }
    const Json* v = FileValue(section, key);
    if (!v) {
        return;
    }
    if (!v->is_string()) {
        ReportFileValue(section, key, "a text");
        return;
    }
    value = v->get<std::string>();
}

void ServicesFile::Flag(std::string_view section, std::string_view key, const std::string& envName,
                        bool& value) const {
    if (std::optional<std::string> env = environment_(envName)) {
        if (std::optional<bool> flag = ParseFlag(*env)) {
            value = *flag;
            return;
        }
        // No return here: after a bad variable the file's value still gets its chance.
        ReportVariable(envName, *env, "1, 0, true or false");
    }
    const Json* v = FileValue(section, key);
    if (!v) {
        return;
    }
    if (!v->is_boolean()) {
        ReportFileValue(section, key, "true or false");
        return;
    }
    value = v->get<bool>();
}

void ServicesFile::Number(std::string_view section, std::string_view key, const std::string& envName,
                          double& value, double min, double max) const {
    if (std::optional<std::string> env = environment_(envName)) {
        std::optional<double> number = ParseNumber<double>(*env);
        // "nan" parses as a double but fails both comparisons, so it is refused too. With a range
        // of 0 to 30, a variable of "45" is reported and a file value of 2 is then used.
        if (number && *number >= min && *number <= max) {
            value = *number;
            return;
        }
        ReportVariable(envName, *env, Range(min, max));
    }
    const Json* v = FileValue(section, key);
    if (!v) {
        return;
    }
    if (!v->is_number() || v->get<double>() < min || v->get<double>() > max) {
        ReportFileValue(section, key, Range(min, max));
        return;
    }
    value = v->get<double>();
}

void ServicesFile::Integer(std::string_view section, std::string_view key, const std::string& envName,
                           int& value, int min, int max) const {
    std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (std::optional<std::string> env = environment_(envName)) {
        std::optional<int> number = ParseNumber<int>(*env);
        if (number && *number >= min && *number <= max) {
            value = *number;
            return;
        }
        ReportVariable(envName, *env, expected);
    }
    const Json* v = FileValue(section, key);
    if (!v) {
        return;
    }
    // The range is tested on 64 bits before narrowing: 4294967297 would become 1 as a 32-bit int
    // and slip into a range of 0 to 2. A value written as 1.0 is not an integer in JSON terms and
    // is refused.
    if (!v->is_number_integer() || v->get<int64_t>() < min || v->get<int64_t>() > max) {
        ReportFileValue(section, key, expected);
        return;
    }
    value = v->get<int>();
}

// Only logs; the unknown keys stay in the document, where no lookup asks for them.
void ServicesFile::ReportUnknownKeys(std::string_view section,
                                     std::initializer_list<std::string_view> known) const {
    auto s = doc_.find(section);
    if (s == doc_.end()) {
        return;
    }
    for (const auto& [key, value] : s->items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            log_->Warning("service settings: " + path_.string() + ": unknown setting " + Key(section, key) +
                          " is ignored");
        }
    }
}

}  // namespace kestrova
