/*
 * Runs a loading screen and the scene change behind it. Start shows a random tip and, on the start
 * scene, first applies the stored quality and decides whether to wait for a language choice or go
 * on by itself. Loads started through Baslat and LoadLevel end up in LoadAsynchronously, a routine
 * that checks the load once a frame. Stored numbers are read through ReadInt, which gives 0
 * without a Prefs module, so such a run counts as a first start in Turkish.
 */
#include "menus/LevelLoader.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

struct TipText {
    const char* turkish;
    const char* english;
};

// The array's size is fixed by kTipCount. An extra tip would not compile without raising it, and a
// count above the number of tips would leave entries with null texts.
constexpr TipText kTips[LevelLoader::kTipCount] = {
    {"Her silahın belirli bir menzili vardır. Bu menzile göre bbler kademeli olarak düşer.",
     "Each weapon has a specific range. BBler gradually decreases according to this range."},
    {"Juhgernoat'ı şarjör değiştirirken gafil avlayabilirsin.",
     "You can catch Juhgernoat off guard while reloading."},
    {"Rehine kurtarırken düşmanlara görünmen alarma geçmeye sebep olur.",
     "Appearing to enemies when rescuing hostages is alarming."},
    {"Düşman etkisiz hale getirilmiş arkadaşını görünce saldırmaya başlar.",
     "When the enemy sees his neutralized friend, he begins to attack."},
    {"Silahınızı modifiye ederek menzilini ve gücünü arttırabilirsiniz.",
     "You can modify your weapon to increase its range and power."},
    {"Bölümü hızlı bitirmek daha büyük ödüller kazandırır.",
     "Finishing the stage faster will earn bigger rewards."},
    {"Bize destek olmayı unutmayın.", "Don't forget to support us."},
    {"Airsoft sporunda bir kere vurulman seni oyun dışı bırakır.",
     "Getting hit once in airsoft will put you out of play."},
    {"BB ve pil tüketimine dikkat etmelisin.", "You should pay attention to BB and battery consumption."},
};

int ReadInt(Engine& engine, const char* key) {
    Prefs* prefs = engine.GetModule<Prefs>();
    return prefs ? prefs->GetInt(key) : 0;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void LevelLoader::Reflect(Reflector& r) {
    r.Field("baslangic", baslangic);
    r.Field("ortaBilgi", ortaBilgi);
    r.Field("tuslar", tuslar);
    r.Field("LevelMenu", levelMenu);
    r.Method("Baslat", &LevelLoader::Baslat);
    r.Method("LoadLevel", &LevelLoader::LoadLevel);
    r.Method("LoadAsynchronously", &LevelLoader::LoadAsynchronously);
}

// Only the start scene changes quality and resolution; the tip is for every scene that has a
// label.
void LevelLoader::Start() {
    GetEngine().GetLog().SetInfoEnabled(false);
    int quality = ReadInt(GetEngine(), "quality");
    if (baslangic) {
        StartSceneSetUp(quality);
    }
    ShowTip();
}

void LevelLoader::StartSceneSetUp(int quality) {
    Engine& engine = GetEngine();
    Screen& screen = engine.GetScreen();
    int width = screen.Width();
    int height = screen.Height();
    if (Prefs* prefs = engine.GetModule<Prefs>()) {
        // The size is stored before the scaling below, so these keys hold the screen as it was
        // found.
        prefs->SetInt("ekranGenislik", width);
        prefs->SetInt("ekranYukseklik", height);
    }
    if (quality >= 0 && quality < Renderer::kQualityLevels) {
        // The renderer starts at its default level each run; the stored choice is what the
        // settings page shows, so it is applied here too.
        if (Renderer* renderer = engine.GetModule<Renderer>()) {
            renderer->SetQuality(quality);
        }
        // Levels 2 and 3 render fewer pixels: 1920 x 1080 becomes 1280 x 720 at 2 and 960 x 540 at
        // 3. Fractions are cut off. Other levels keep the size.
        if (quality == 2) {
            width = static_cast<int>(width / 1.5);
            height = static_cast<int>(height / 1.5);
        } else if (quality == 3) {
            width /= 2;
            height /= 2;
        }
        screen.SetResolution(width, height, true);
    }
    // After the first run the panel stays up for kStartDelay, 4 seconds, before the menu load
    // begins. On a first run nothing is scheduled, and the scene waits for the buttons.
    if (ReadInt(engine, "ilkMi") != 0) {
        Show(tuslar, false);
        Show(levelMenu, true);
        CallMethodWithDelay([this] { Baslat(); }, kStartDelay);
    } else {
        Show(tuslar, true);
        Show(levelMenu, false);
    }
}

void LevelLoader::ShowTip() {
    Text* label = ortaBilgi.Get();
    if (!label) {
        return;
    }
    int dil = ReadInt(GetEngine(), "dil");
    // For another language number the label keeps the text it has. The check also ensures that Tip
    // cannot return null below, as the drawn number lies in its range.
    if (dil != 0 && dil != 1) {
        return;
    }
    int number = GetEngine().GetRandom().Range(0, kTipCount);
    label->text = Tip(number, dil);
}

const char* LevelLoader::Tip(int number, int dil) {
    if (number < 0 || number >= kTipCount || (dil != 0 && dil != 1)) {
        return nullptr;
    }
    return dil == 0 ? kTips[number].turkish : kTips[number].english;
}

void LevelLoader::Baslat() {
    LoadLevel(kMenuScene);
}

void LevelLoader::LoadLevel(int sceneIndex) {
    // The routine has to be handed to StartRoutine to be run over the coming frames; the call
    // itself returns without waiting for the scene.
    StartRoutine(LoadAsynchronously(sceneIndex));
}

bool LevelLoader::SceneExists(int sceneIndex) const {
    return GetEngine().Scenes().HasScene(sceneIndex);
}

Routine LevelLoader::LoadAsynchronously(int sceneIndex) {
    sceneIndex_ = sceneIndex;
    // The operation is kept in a member, so this object shares its ownership for as long as the
    // load is watched.
    operation_ = GetEngine().Scenes().LoadSceneAsync(sceneIndex);
    if (!operation_) {
        GetEngine().GetLog().Error("LevelLoader: there is no scene " + std::to_string(sceneIndex) +
                                   " in the build list");
        co_return;
    }
    // Failure has to end the loop too, since a failed load might never count as done and the
    // routine would wait forever.
    while (!operation_->IsDone() && !operation_->Failed()) {
        co_await WaitFrame{};
    }
    if (operation_->Failed()) {
        GetEngine().GetLog().Error("LevelLoader: scene " + std::to_string(sceneIndex) +
                                   " could not be loaded");
    }
}

}  // namespace kestrova
