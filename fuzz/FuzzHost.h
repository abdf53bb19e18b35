#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameComponents.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"

namespace kestrova {

// The headless host with every module and game component on the sandbox scene, started once per
// fuzzing process (a fresh engine per input would cost more than the input), with its log silenced
// and a data folder named after the harness.
inline HeadlessHost& FuzzHost(const char* dataFolder) {
    static std::unique_ptr<HeadlessHost> host = [dataFolder] {
        HostConfig config;
        config.headless = true;
        config.dataDir = std::filesystem::temp_directory_path() / dataFolder;
        config.contentDir = std::filesystem::path(KESTROVA_SOURCE_DIR) / "content";
        config.scene = "scenes/sandbox.json";
        auto made = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
        std::string error;
        if (!made->Start(error)) {
            std::abort();
        }
        made->GetEngine().GetLog().SetEcho(nullptr);
        return made;
    }();
    return *host;
}

}  // namespace kestrova
