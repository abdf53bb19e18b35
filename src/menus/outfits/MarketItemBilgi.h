#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

// On an item button of the outfit shop: the inner object whose raw image shows the item's picture.
class MarketItemBilgi final : public Component {
    KESTROVA_COMPONENT(MarketItemBilgi)

public:
    void Reflect(Reflector& r) override;

    Ref<GameObject> icResim;
};

}  // namespace kestrova
