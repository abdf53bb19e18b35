#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/SilahOzellik.h"

namespace kestrova {

// The attachments of the weapon shop in the order the shop saves them, with their stored keys and
// where the weapon record says whether the weapon takes one, what it costs and which model shows it.
enum class Attachment { silencer, holo, redDot, x2, x4, x8 };

struct AttachmentInfo {
    const char* selectionKey;  // fitted to the selected weapon: 1 or 0
    const char* ownedSuffix;   // "silah" + N + suffix is 1 once bought for weapon N
    float bonus;               // rate bonus of the silencer, range bonus of a sight
    bool sight;                // the five sights exclude each other
    bool SilahOzellik::*offered;
    int SilahOzellik::*price;
    Ref<GameObject> SilahOzellik::*model;
};

constexpr std::array<AttachmentInfo, 6> kAttachments = {{
    {"kSusturucu", "sust", 0.3f, false, &SilahOzellik::susturucu, &SilahOzellik::susturucuFiyat,
     &SilahOzellik::_susturucuObj},
    {"kHolo", "holo", 0.05f, true, &SilahOzellik::holo, &SilahOzellik::holoFiyat, &SilahOzellik::_holoObj},
    {"kRedDot", "red", 0.075f, true, &SilahOzellik::redDot, &SilahOzellik::redFiyat,
     &SilahOzellik::_redDotObj},
    {"k2x", "x2", 0.1f, true, &SilahOzellik::_2x, &SilahOzellik::x2Fiyat, &SilahOzellik::_2xObj},
    {"k4x", "x4", 0.15f, true, &SilahOzellik::_4x, &SilahOzellik::x4Fiyat, &SilahOzellik::_4xObj},
    {"k8x", "x8", 0.2f, true, &SilahOzellik::_8x, &SilahOzellik::x8Fiyat, &SilahOzellik::_8xObj},
}};

constexpr const AttachmentInfo& InfoOf(Attachment a) {
    return kAttachments[static_cast<size_t>(a)];
}

// "silah" + weapon number, and with an attachment's suffix its ownership key.
inline std::string WeaponKey(int weapon) {
    return "silah" + std::to_string(weapon);
}
inline std::string OwnedKey(int weapon, Attachment a) {
    return WeaponKey(weapon) + InfoOf(a).ownedSuffix;
}

// The weapon models of the first object named "WeaponRack" at or under `root` (searched breadth
// first, hidden objects included), in catalogue order; empty when there is none. The shop, the
// menu character and the level all hold one rack, so they number the weapons alike.
std::vector<Ref<GameObject>> RackModels(GameObject& root);

inline void ShowObject(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace kestrova
