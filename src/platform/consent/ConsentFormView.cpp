/*
 * Builds the consent form's canvas and switches it between two pages. Show creates the objects
 * when any are missing, sets the switch from the caller's value, returns to the first page and
 * only then makes the canvas visible. Button presses go to the two handlers or change the page; no
 * press hides the form here, so the owner's handlers must call Hide. Later shows reuse the built
 * objects.
 */
#include "platform/consent/ConsentFormView.h"

#include "platform/consent/OverlayBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace kestrova {

namespace {

// Above the banner and the interstitial: a choice about adverts must not sit under one.
constexpr int kSortOrder = 32000;
constexpr Color kBackdrop{0, 0, 0, 0.7f};
constexpr Color kCard{0.97f, 0.97f, 0.95f, 1};
constexpr Color kInk{0.12f, 0.13f, 0.14f, 1};
constexpr Color kMuted{0.35f, 0.37f, 0.39f, 1};
// Consent and refusal look alike on purpose: neither answer is pushed on the player.
constexpr Color kChoice{0.16f, 0.36f, 0.62f, 1};
constexpr Color kPlain{0.86f, 0.87f, 0.88f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Stretches across the parent, so the width is given as what to take off it: TopStrip(34, 44, 70)
// has size {-140, 44} and offset -34, downwards.
Placement TopStrip(float fromTop, float height, float sideInset) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -fromTop}, {-2 * sideInset, height}};
}

// `x` is measured from the centre line: buttons 240 wide at -256, 0 and 256 leave gaps of 16.
Placement BottomButton(float x, Vec2 size) {
    return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 36}, size};
}

}  // namespace

// A form whose canvas was removed counts as not shown, even if Hide was never called.
bool ConsentFormView::Shown() const {
    GameObject* root = root_.Get();
    return root && root->ActiveSelf();
}

void ConsentFormView::Show(bool personalised) {
    // Losing any one of these means a full rebuild, because the code below uses all four
    // unchecked.
    if (!root_ || !main_ || !options_ || !personalised_) {
        Build();
    }
    // Reset at each show, so a switch moved but not saved last time is forgotten.
    personalised_->SetIsOnWithoutNotify(personalised);
    ShowOptions(false);
    root_->SetActive(true);
}

void ConsentFormView::Hide() {
    if (GameObject* root = root_.Get()) {
        root->SetActive(false);
    }
}

void ConsentFormView::ShowOptions(bool options) {
    main_->SetActive(!options);
    options_->SetActive(options);
}

void ConsentFormView::Build() {
    // A partly lost form is cleared first, or its remains would stay beside the new canvas.
    if (GameObject* old = root_.Get()) {
        engine_.Destroy(*old);
    }
    GameObject& root = OverlayBuilder::RootCanvas(engine_, "ConsentForm", kSortOrder);
    OverlayBuilder::Box(root, "Backdrop", Placement::Fill(), kBackdrop);
    GameObject& card =
        OverlayBuilder::Box(root, "Card", Placement::At({0.5f, 0.5f}, {0, 0}, {820, 430}), kCard);
    BuildMainPage(card);
    BuildOptionsPage(card);
    // Hangs on the card rather than on a page, so it is there on both. The button callbacks keep
    // `this`, so the view must outlive them.
    OverlayBuilder::PushButton(card, "Close", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {52, 52}}, "×", kPlain,
                               kInk, 30, [this] { handlers_.close(); });
    root_ = root;
}

void ConsentFormView::BuildMainPage(GameObject& card) {
    GameObject& page = OverlayBuilder::Box(card, "Main", Placement::Fill(), Color::Clear(), false);
    OverlayBuilder::Label(page, "Title", TopStrip(34, 44, 70), "Gizliliğiniz / Your privacy", 32, kInk, 1,
                          true);
    OverlayBuilder::Label(page, "Body", TopStrip(100, 190, 56),
                          "Kestrova, reklamları ilgi alanlarınıza göre seçmek için cihazınızdaki verileri "
                          "kullanmak istiyor. Seçiminizi dilediğiniz zaman değiştirebilirsiniz.\n\n"
                          "Kestrova would like to use data on your device to choose adverts that match your "
                          "interests. You can change your choice at any time.",
                          20, kMuted, 0);
    Vec2 size{240, 72};
    OverlayBuilder::PushButton(page, "Consent", BottomButton(-256, size), "Kabul ediyorum\nI consent",
                               kChoice, kWhite, 19, [this] { handlers_.choose(ConsentChoice::kConsented); });
    OverlayBuilder::PushButton(page, "DoNotConsent", BottomButton(0, size),
                               "Kabul etmiyorum\nI do not consent", kChoice, kWhite, 19,
                               [this] { handlers_.choose(ConsentChoice::kRefused); });
    // Stays inside the view: no choice is reported, and only the visible page changes.
    OverlayBuilder::PushButton(page, "ManageOptions", BottomButton(256, size),
                               "Seçenekleri yönet\nManage options", kPlain, kInk, 19,
                               [this] { ShowOptions(true); });
    main_ = page;
}

void ConsentFormView::BuildOptionsPage(GameObject& card) {
    GameObject& page = OverlayBuilder::Box(card, "Options", Placement::Fill(), Color::Clear(), false);
    OverlayBuilder::Label(page, "Title", TopStrip(34, 44, 70), "Seçenekleri yönet / Manage options", 32, kInk,
                          1, true);
    GameObject& box =
        OverlayBuilder::Box(page, "Personalised", {{0, 1}, {0, 1}, {0, 1}, {64, -130}, {44, 44}}, kPlain);
    Image* check = OverlayBuilder::Box(box, "Check", Placement::Inset({0, 0}, {1, 1}, 8), kChoice, false)
                       .GetComponent<Image>();
    auto& toggle = box.AddComponent<Toggle>();
    toggle.graphic = check;
    // Box and label share the top offset of 130; the box ends at 64 + 44 = 108 and the label
    // starts at 128, a gap of 20.
    OverlayBuilder::Label(page, "PersonalisedLabel", {{0, 1}, {1, 1}, {0, 1}, {128, -130}, {-200, 44}},
                          "Kişiselleştirilmiş reklamlar / Personalised adverts", 22, kInk, 3, true);
    OverlayBuilder::Label(page, "PersonalisedNote", {{0, 1}, {1, 1}, {0, 1}, {128, -186}, {-200, 120}},
                          "Açıkken reklamlar ilgi alanlarınıza göre seçilir; kapalıyken yalnızca "
                          "kişiselleştirilmemiş reklamlar gösterilir.\n"
                          "When on, adverts are chosen to match your interests; when off, only "
                          "non-personalised adverts are shown.",
                          18, kMuted, 0);
    Vec2 size{300, 64};
    OverlayBuilder::PushButton(page, "Back", BottomButton(-170, size), "Geri\nBack", kPlain, kInk, 19,
                               [this] { ShowOptions(false); });
    OverlayBuilder::PushButton(
        page, "Confirm", BottomButton(170, size), "Seçimi kaydet\nSave choice", kChoice, kWhite, 19, [this] {
            // The switch is read when the button is pressed; moving it reports nothing by itself.
            // Off is reported as a refusal, not as no choice.
            handlers_.choose(personalised_->IsOn() ? ConsentChoice::kConsented : ConsentChoice::kRefused);
        });
    page.SetActive(false);
    options_ = page;
    personalised_ = toggle;
}

}  // namespace kestrova
