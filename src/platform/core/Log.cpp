#include "platform/core/Log.h"

namespace kestrova {

void Log::Write(Level level, const std::string& line) {
    if (level == Level::kInfo && !infoEnabled_) {
        return;
    }
    const char* prefix = level == Level::kError ? "error: " : level == Level::kWarning ? "warning: " : "";
    std::string text = prefix + line;
    if (echo_) {
        std::fprintf(echo_, "%s\n", text.c_str());
    }
    pending_.push_back(std::move(text));
    // A long headless run that never asks for the log must not grow without bound.
    constexpr size_t kKeep = 10000;
    if (pending_.size() > kKeep) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(pending_.size() - kKeep));
    }
}

std::vector<std::string> Log::TakeLines() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

}  // namespace kestrova
