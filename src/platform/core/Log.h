#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kestrova {

// The engine's log. Lines are kept for the control interface's "log" command and, when echo is
// on, written to standard error. The game can switch its debug output off; warnings and errors
// are always kept.
class Log {
public:
    enum class Level { kInfo, kWarning, kError };

    void Info(const std::string& line) { Write(Level::kInfo, line); }
    void Warning(const std::string& line) { Write(Level::kWarning, line); }
    void Error(const std::string& line) { Write(Level::kError, line); }
    void Write(Level level, const std::string& line);

    // The game's "debug log output" switch: when off, info lines are dropped.
    void SetInfoEnabled(bool enabled) { infoEnabled_ = enabled; }
    bool InfoEnabled() const { return infoEnabled_; }
    void SetEcho(FILE* stream) { echo_ = stream; }
    // Lines written since the last call, oldest first.
    std::vector<std::string> TakeLines();
    // Every line kept so far (tests).
    const std::vector<std::string>& Pending() const { return pending_; }

private:
    std::vector<std::string> pending_;
    bool infoEnabled_ = true;
    FILE* echo_ = nullptr;
};

}  // namespace kestrova
