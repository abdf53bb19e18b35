// Control lines, as a test script or a replay sends them, into the headless host on the sandbox
// scene. Every line must be answered with one JSON line and nothing may crash the run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzHost.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"

using namespace kestrova;

namespace {

constexpr size_t kMaxLines = 8;
constexpr int64_t kMaxFrames = 4;

// Screenshots write files wherever they are told to, and long steps only measure patience: both are
// left out, the rest of the command set is fair game.
bool Skipped(std::string_view line) {
    Json command = Json::parse(line, nullptr, false);
    if (!command.is_object()) {
        return false;
    }
    auto cmd = command.find("cmd");
    if (cmd != command.end() && cmd->is_string() && *cmd == "screenshot") {
        return true;
    }
    auto frames = command.find("frames");
    return frames != command.end() && frames->is_number() && !(frames->get<double>() <= kMaxFrames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessHost& host = FuzzHost("kestrova-fuzz-control");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (size_t line = 0; line < kMaxLines && !text.empty(); ++line) {
        size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        if (!Skipped(one)) {
            std::string answer = host.Control().HandleLine(one);
            Json parsed = Json::parse(answer, nullptr, false);
            if (!parsed.is_object() || !parsed.contains("ok")) {
                std::abort();
            }
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    host.GetEngine().GetLog().TakeLines();
    return 0;
}
