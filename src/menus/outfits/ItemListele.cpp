/*
 * Builds a row of shop buttons when the menu starts and refreshes them on request. `Start` first
 * has the pictures drawn into `itemImage`, then makes one button per entry and keeps each in
 * `itemler`. `Sorgulat` later walks `itemler` and lets each button's `SecimYap` update itself.
 */
#include "menus/outfits/ItemListele.h"

#include "menus/outfits/MarketItemBilgi.h"
#include "menus/outfits/SecimYap.h"
#include "menus/outfits/ThumbnailCache.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Toggle.h"

namespace kestrova {

void ItemListele::Reflect(Reflector& r) {
    r.Field("itemImage", itemImage);
    r.Field("item", item);
    r.Field("itemYeri", itemYeri);
    r.Field("itemTuru", itemTuru);
    r.Field("grup", grup);
    r.Field("itemler", itemler);
    r.Field("resimModelleri", resimModelleri);
    r.Method("Sorgulat", &ItemListele::Sorgulat);
}

void ItemListele::DrawPictures() {
    if (resimModelleri.empty()) {
        return;
    }
    ThumbnailCache& cache = ThumbnailCache::Of(GetEngine());
    // The list only grows: with 5 pictures set and 3 templates, entries 0 to 2 are redrawn and 3
    // and 4 stay.
    itemImage.resize(std::max(itemImage.size(), resimModelleri.size()));
    for (size_t n = 0; n < resimModelleri.size(); ++n) {
        std::string error;
        Sprite* picture = cache.Picture(resimModelleri[n], error);
        if (!picture) {
            GetEngine().GetLog().Error("ItemListele on \"" + Owner().Name() + "\": " + error);
            // The entry is kept although its picture failed, so the items after it keep their
            // numbers and the button is still made.
            continue;
        }
        itemImage[n] = picture;
    }
}

void ItemListele::Start() {
    DrawPictures();
    const GameObject* button = item.Get();
    GameObject* content = itemYeri.Get();
    if (!button || !content) {
        GetEngine().GetLog().Error("ItemListele on \"" + Owner().Name() + "\" lacks its item or itemYeri");
        return;
    }
    for (size_t n = 0; n < itemImage.size(); ++n) {
        GameObject& copy = GetEngine().Instantiate(*button, &content->GetTransform());
        copy.SetName("kafa" + std::to_string(n));
        if (Toggle* toggle = copy.GetComponent<Toggle>()) {
            toggle->SetGroup(grup.Get());
        }
        MarketItemBilgi* info = copy.GetComponent<MarketItemBilgi>();
        GameObject* picture = info ? info->icResim.Get() : nullptr;
        if (RawImage* image = picture ? picture->GetComponent<RawImage>() : nullptr) {
            image->texture = itemImage[n];
        }
        if (SecimYap* choice = copy.GetComponent<SecimYap>()) {
            // The loop index becomes the item number, so the order of `itemImage` has to match the
            // order of the models it stands for.
            choice->Secim = static_cast<int>(n);
            choice->tur = itemTuru;
        }
        itemler.emplace_back(copy);
    }
}

void ItemListele::Sorgulat() {
    for (const Ref<GameObject>& entry : itemler) {
        // An entry whose object is gone, or that has no `SecimYap`, is passed over.
        GameObject* object = entry.Get();
        if (SecimYap* choice = object ? object->GetComponent<SecimYap>() : nullptr) {
            choice->Sorgula();
        }
    }
}

}  // namespace kestrova
