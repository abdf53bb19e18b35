#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"

namespace kestrova::test {

// Where recorders write; each test clears it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes every lifecycle callback as "<label>.<Callback>" to the journal.
class Recorder final : public Component {
    KESTROVA_COMPONENT(Recorder)

public:
    void Reflect(Reflector& r) override {
        r.Field("label", label);
        r.Field("value", value);
        r.Field("seenAtStart", seenAtStart);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        seenAtStart = value;
        Note("Start");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override {
        if (logFixed)
            Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

    std::string label = "r";
    int value = 0;
    int seenAtStart = -1;
    // Physics steps fall on some frames and not others; most tests leave them out of the journal.
    bool logFixed = false;

private:
    void Note(const char* what) { Journal().push_back(label + "." + what); }
};

// A named enumeration, as game components declare them.
enum class Side { right, left, middle };
constexpr std::string_view kSideNames[] = {"right", "left", "middle"};
constexpr std::span<const std::string_view> EnumNames(Side) {
    return kSideNames;
}

// Holds handles of every kind a copy must remap, plus plain values.
class Linker final : public Component {
    KESTROVA_COMPONENT(Linker)

public:
    void Reflect(Reflector& r) override {
        r.Field("object", object);
        r.Field("transform", transform);
        r.Field("recorder", recorder);
        r.Field("list", list);
        r.Field("speed", speed);
        r.Field("name", name);
        r.Field("side", side);
        r.Method("Add", &Linker::Add);
        r.Method("Twice", &Linker::Twice);
        r.Method("Count", &Linker::Count);
    }
    void Add(int amount) { total += amount; }
    int Twice(int v) const { return v * 2; }
    Routine Count(float interval) {
        for (;;) {
            co_await WaitSeconds{interval};
            ++total;
        }
    }

    Ref<GameObject> object;
    Ref<Transform> transform;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> list;
    float speed = 0;
    std::string name;
    Side side = Side::right;
    int total = 0;
};

// A component with no per-frame work: the frame loop must never visit it.
class Quiet final : public Component {
    KESTROVA_COMPONENT(Quiet)
};

inline void RegisterTestComponents(Engine& engine) {
    engine.Types().Register<Recorder>();
    engine.Types().Register<Linker>();
    engine.Types().Register<Quiet>();
}

inline constexpr float kFrame = 1.0f / 60;

}  // namespace kestrova::test
