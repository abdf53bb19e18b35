#include "platform/app/EngineModules.h"

#include <charconv>

#include "platform/ads/AdvertService.h"
#include "platform/anim/AnimModule.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/InputCommands.h"
#include "platform/app/RenderCommands.h"
#include "platform/audio/AudioModule.h"
#include "platform/consent/ConsentService.h"
#include "platform/consent/ServicesFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

namespace {

void RegisterPrefsCommands(ControlInterface& control, Prefs& prefs) {
    control.Register("pref", [&prefs](const Json& c) {
        if (!c.contains("key") || !c["key"].is_string()) {
            return ControlInterface::Error("\"pref\" needs a text \"key\"");
        }
        const std::string& key = c["key"].get_ref<const std::string&>();
        return Json{{"ok", true}, {"key", key}, {"int", prefs.GetInt(key)}, {"float", prefs.GetFloat(key)}};
    });
    control.Register("setpref", [&prefs](const Json& c) {
        if (!c.contains("key") || !c["key"].is_string() || c["key"].get_ref<const std::string&>().empty()) {
            return ControlInterface::Error("\"setpref\" needs a non-empty text \"key\"");
        }
        const std::string& key = c["key"].get_ref<const std::string&>();
        if (c.contains("int") && c["int"].is_number_integer()) {
            int64_t value = c["int"].get<int64_t>();
            if (value < INT32_MIN || value > INT32_MAX) {
                return ControlInterface::Error("\"int\" must fit in 32 bits");
            }
            prefs.SetInt(key, static_cast<int>(value));
            return ControlInterface::Ok();
        }
        if (c.contains("float") && c["float"].is_number()) {
            prefs.SetFloat(key, c["float"].get<float>());
            return ControlInterface::Ok();
        }
        return ControlInterface::Error("\"setpref\" needs a whole number \"int\" or a number \"float\"");
    });
}

}  // namespace

bool AddEngineModules(Engine& engine, const HostConfig& config, ControlInterface* control) {
    std::filesystem::path dataDir = config.dataDir.empty() ? Prefs::DefaultDataDir() : config.dataDir;
    Prefs& prefs = engine.AddModule(Prefs::Open(dataDir, engine.GetLog()));
    if (control) {
        RegisterPrefsCommands(*control, prefs);
    }
    // Frame order among modules follows the order they are added: physics steps before navigation
    // moves agents, agents move before animators pose, animation events (footsteps) start sounds
    // before audio mixes the frame, and the user interface fills its draw list before the renderer.
    RegisterPhysicsComponents(engine.Types());
    RegisterNavComponents(engine.Types());
    RegisterAnimComponents(engine.Types());
    RegisterAudioComponents(engine.Types());
    RegisterUiComponents(engine.Types());
    RegisterRenderComponents(engine.Types());
    // Meshes are read without drawing too: colliders and navigation use them.
    RegisterRenderAssets(engine);
    engine.AddModule(std::make_unique<PhysicsWorld>(engine));
    engine.AddModule(std::make_unique<NavigationSystem>(engine));
    TouchInput& input = engine.AddModule(std::make_unique<TouchInput>(engine));
    engine.AddModule(std::make_unique<AnimModule>(engine));
    engine.AddModule(std::make_unique<AudioModule>(
        engine, AudioSettings{.openDevice = true, .keepDeviceFed = !config.headless}));
    UiSystem& ui = engine.AddModule(std::make_unique<UiSystem>(engine, input));
    // The advertising and consent services draw on the user interface, so they come before the renderer.
    ServicesFile services = ServicesFile::Read(dataDir, engine.GetLog());
    auto& consent = engine.AddModule(
        std::make_unique<ConsentService>(engine, &prefs, ConsentSettings::Read(services, engine.GetLog())));
    auto& ads = engine.AddModule(
        std::make_unique<AdvertService>(engine, &consent, AdSettings::Read(services, engine.GetLog())));
    Renderer& renderer = engine.AddModule(std::make_unique<Renderer>(engine));
    renderer.SetOverlay(&ui.DrawList());
    if (control) {
        RegisterInputCommands(*control, input, ui);
        RegisterRenderCommands(*control, renderer);
        control->Register("consent", [&consent](const Json& c) { return consent.Command(c); });
        control->Register("ads", [&ads](const Json&) { return ads.State(); });
    }
    return true;
}

bool StartFirstScene(Engine& engine, const std::string& scene, std::string& error) {
    if (!engine.Scenes().LoadBuildList(error)) {
        return false;
    }
    if (scene.empty()) {
        return engine.Scenes().LoadNow(0, error);
    }
    int index = -1;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (ec == std::errc() && end == scene.data() + scene.size()) {
        return engine.Scenes().LoadNow(index, error);
    }
    return engine.Scenes().LoadNowFromFile(scene, error);
}

}  // namespace kestrova
