#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/ToggleGroup.h"

namespace kestrova {

// One list of item buttons of the outfit shop, built when the menu starts: a copy of `item` under
// `itemYeri` for each picture, numbered in order, in one exclusive toggle group.
class ItemListele final : public Component {
    KESTROVA_COMPONENT(ItemListele)

public:
    void Reflect(Reflector& r) override;
    // Pictures of `resimModelleri` (drawn from the item templates, see ThumbnailCache) fill
    // `itemImage` first; then the buttons are made.
    void Start() override;
    // Refreshes the lock icons of every button of the list.
    void Sorgulat();

    std::vector<Ref<Sprite>> itemImage;
    Ref<GameObject> item;
    Ref<GameObject> itemYeri;
    int itemTuru = 0;
    Ref<ToggleGroup> grup;
    std::vector<Ref<GameObject>> itemler;
    // Item templates ("outfits/bas/Bas00") whose pictures the list shows, in item order.
    std::vector<std::string> resimModelleri;

private:
    void DrawPictures();
};

}  // namespace kestrova
