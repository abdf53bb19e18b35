/*
 * Builds the set of modules a host runs and starts the first scene. AddEngineModules opens the
 * preferences, registers component types, then hands modules to the engine in frame order,
 * building later ones from references to earlier ones. The preferences are shared by the control
 * commands, the consent service and the notice about failing saves. Command handlers keep
 * references to modules the engine owns, so they may be called only while the engine lives.
 * StartFirstScene has to come afterwards, when the component types a scene uses are registered.
 */
#include "platform/app/EngineModules.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>

#include "platform/ads/AdvertService.h"
#include "platform/anim/AnimModule.h"
#include "platform/app/ControlInterface.h"
#include "platform/app/CrashReport.h"
#include "platform/app/InputCommands.h"
#include "platform/app/NoticeOverlay.h"
#include "platform/app/RenderCommands.h"
#include "platform/audio/AudioModule.h"
#include "platform/consent/ConsentService.h"
#include "platform/consent/ServicesFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/CameraVisibility.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

namespace {

constexpr const char* kCannotSaveNotice = "İlerleme kaydedilemiyor\nProgress cannot be saved";
// Long enough to read both languages; a tap dismisses it sooner.
constexpr float kCrashNoticeSeconds = 10;

// Reports of earlier runs that died are logged and offered once; they are then kept in crash-reports/.
void OfferCrashReports(const std::filesystem::path& dataDir, Log& log, NoticeOverlay& notices) {
    if (dataDir.empty()) {
        return;
    }
    std::vector<std::filesystem::path> reports = CrashReport::TakeEarlierReports(dataDir);
    for (const std::filesystem::path& report : reports) {
        log.Warning("the game stopped unexpectedly in an earlier run; its report is kept as " +
                    report.string());
    }
    if (reports.empty()) {
        return;
    }
    // Reports come oldest first, so back() is the newest; the empty check above must stay, as an
    // empty vector has no last element. With three reports all three are logged, but the notice
    // names just the newest, by folder and file name.
    const std::string name = std::string(CrashReport::kFolderName) + "/" + reports.back().filename().string();
    notices.ShowFor("Oyun geçen sefer beklenmedik biçimde kapandı. Rapor: " + name +
                        "\nThe game closed unexpectedly last time. Report: " + name,
                    kCrashNoticeSeconds);
}

// Only for tests of the crash report: a run started with KESTROVA_CRASH_TEST=1 can be told to die.
void RegisterCrashCommand(ControlInterface& control) {
    // Read once, at registration: setting the variable later does not add the command.
    const char* wanted = std::getenv("KESTROVA_CRASH_TEST");
    if (!wanted || std::string_view(wanted) != "1") {
        return;
    }
    control.Register("crash", [](const Json& c) {
        const std::string name = c.value("signal", std::string("SIGSEGV"));
        const std::pair<const char*, int> signals[] = {{"SIGSEGV", SIGSEGV},
                                                       {"SIGABRT", SIGABRT},
                                                       {"SIGFPE", SIGFPE},
                                                       {"SIGBUS", SIGBUS},
                                                       {"SIGILL", SIGILL}};
        // A matching name raises its signal right here, before any answer is made. A name outside
        // the table matches nothing and gets the error below.
        for (const auto& [signalName, number] : signals) {
            if (name == signalName) {
                std::raise(number);
            }
        }
        return ControlInterface::Error("\"crash\" knows SIGSEGV, SIGABRT, SIGFPE, SIGBUS and SIGILL");
    });
}

// A number given as "float" must be one: the JSON reader keeps it as a double, and a double beyond a
// float's range (or not finite) has no float to store.
bool ReadFloat(const Json& number, float& out) {
    // 1e39 is finite as a double but above the largest float, about 3.4e38, so it is refused and
    // `out` keeps its value; 0.1 passes and is rounded to a float. NaN needs the finite test,
    // because it compares false with the limit and would slip past the second one.
    double value = number.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// `error` is taken by reference, so the text that SetInt or SetFloat writes while the arguments
// are evaluated is the text read here.
Json StoreAnswer(bool stored, const std::string& error) {
    if (stored) {
        return ControlInterface::Ok();
    }
    return ControlInterface::Error("not stored (" + error + "); kept for this run and retried");
}

// Stores one preference as an int or a float. "int" is tried first and wins when both are given.
// An "int" of 1.5 is not a whole number, so it falls through to "float", or to the last error when
// there is none.
Json SetPref(Prefs& prefs, const Json& c) {
    if (!c.contains("key") || !c["key"].is_string() || c["key"].get_ref<const std::string&>().empty()) {
        return ControlInterface::Error("\"setpref\" needs a non-empty text \"key\"");
    }
    const std::string& key = c["key"].get_ref<const std::string&>();
    std::string error;
    if (c.contains("int") && c["int"].is_number_integer()) {
        // An unsigned value is compared before it is read as int64_t, where 18446744073709551615
        // would turn into -1 and pass the range test. So 2147483648 is refused here, -2147483649
        // by the test below, and -5 is stored.
        bool fits = !c["int"].is_number_unsigned() || c["int"].get<uint64_t>() <= INT32_MAX;
        int64_t value = fits ? c["int"].get<int64_t>() : 0;
        if (!fits || value < INT32_MIN || value > INT32_MAX) {
            return ControlInterface::Error("\"int\" must fit in 32 bits");
        }
        return StoreAnswer(prefs.SetInt(key, static_cast<int>(value), &error), error);
    }
    if (c.contains("float") && c["float"].is_number()) {
        float value = 0;
        if (!ReadFloat(c["float"], value)) {
            return ControlInterface::Error("\"float\" must be a finite number within the range of a float");
        }
        return StoreAnswer(prefs.SetFloat(key, value, &error), error);
    }
    return ControlInterface::Error("\"setpref\" needs a whole number \"int\" or a number \"float\"");
}

void RegisterPrefsCommands(ControlInterface& control, Prefs& prefs) {
    control.Register("pref", [&prefs](const Json& c) {
        if (!c.contains("key") || !c["key"].is_string()) {
            return ControlInterface::Error("\"pref\" needs a text \"key\"");
        }
        const std::string& key = c["key"].get_ref<const std::string&>();
        // The request does not say which kind was stored, so the key is read both ways.
        return Json{{"ok", true}, {"key", key}, {"int", prefs.GetInt(key)}, {"float", prefs.GetFloat(key)}};
    });
    control.Register("setpref", [&prefs](const Json& c) { return SetPref(prefs, c); });
}

}  // namespace

bool AddEngineModules(Engine& engine, const HostConfig& config, ControlInterface* control) {
    // One folder serves the preferences, the services file and the crash reports.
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
    // Consent takes the preferences and advertising takes consent, so the three must be built in
    // this order.
    auto& consent = engine.AddModule(
        std::make_unique<ConsentService>(engine, &prefs, ConsentSettings::Read(services, engine.GetLog())));
    auto& ads = engine.AddModule(
        std::make_unique<AdvertService>(engine, &consent, AdSettings::Read(services, engine.GetLog())));
    // The engine's notices go over everything the game draws, so they come last before the renderer.
    engine.AddModule(std::make_unique<CameraVisibility>(engine));
    auto ownedRenderer = std::make_unique<Renderer>(engine);
    // NoticeOverlay needs a renderer to be built, yet must be added before it to come earlier in
    // the frame. So the renderer is made first and handed over last. Moving the unique_ptr does
    // not move the object, which keeps this reference valid.
    Renderer& renderer = *ownedRenderer;
    renderer.SetOverlay(&ui.DrawList());
    NoticeOverlay& notices = engine.AddModule(std::make_unique<NoticeOverlay>(engine, ui, renderer, input));
    engine.AddModule(std::move(ownedRenderer));
    // The lambda asks the preferences anew at each call, so its answer follows a store that starts
    // to fail, or recovers, during play.
    notices.AddCondition(kCannotSaveNotice, [&prefs] { return prefs.StoreFailing() || prefs.InMemory(); });
    OfferCrashReports(dataDir, engine.GetLog(), notices);
    if (control) {
        RegisterCrashCommand(*control);
        RegisterInputCommands(*control, input, ui);
        RegisterRenderCommands(*control, renderer);
        control->Register("notices", [&notices](const Json&) {
            return Json{{"ok", true}, {"notices", notices.Shown()}};
        });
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
    // The text is an index only if it is a number to its last character. "3" loads build index 3;
    // "3rd.json" stops at "r" and is taken as a file, as is a number too large for an int.
    if (ec == std::errc() && end == scene.data() + scene.size()) {
        return engine.Scenes().LoadNow(index, error);
    }
    return engine.Scenes().LoadNowFromFile(scene, error);
}

}  // namespace kestrova
