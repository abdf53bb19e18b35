#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "state/ScriptBase.h"

namespace kestrova {

class Animator;
class AudioSource;
class Camera;
class CameraControl;

// The sniper rifle of the sniper view, beside the camera control: a hitscan shot along the
// sniper camera's line of sight with a kick of the view and a shot animation on the overlay, and
// the zoom (the zoom slider's value is the field of view). Shots cost nothing.
class SniperAtes final : public ScriptBase {
    KESTROVA_COMPONENT(SniperAtes)

public:
    static constexpr float kHasar = 100;
    static constexpr float kGosterimSuresi = 0.1f;  // seconds of the shot display
    static constexpr float kTepme = 2;              // degrees the view kicks up
    // A field of view outside this cannot be drawn (degrees).
    static constexpr float kMinZoom = 1;
    static constexpr float kMaxZoom = 179;

    void Reflect(Reflector& r) override;
    void Start() override;

    // Fires one shot (bound to the sniper view's fire button).
    void AtesTusu();
    // Sets the sniper camera's field of view to `zoom` degrees, kept within kMinZoom..kMaxZoom.
    void SetZoom(float zoom);
    // Ends the shot display (a delayed call): the sniper look resumes and the view camera is put
    // back where it rested when the display began.
    void AnimOynat();

    float range = 10000;
    Ref<Camera> fpsCam;
    Ref<CameraControl> cm;
    Ref<Animator> sniperUIanim;
    Ref<AudioSource> ses;
    Ref<AudioClip> shoot;

private:
    void Shoot();
    // The camera the kick acts on: the main camera, else the sniper camera serving as one.
    Camera* ViewCamera() const;
    void RememberRest();

    // Where the view camera rested before the shot display; the levels place the sniper camera
    // above its pivot, so returning it to the pivot itself would drop the view.
    Ref<Camera> restCamera_;
    Vec3 restPosition_;
    bool displayShown_ = false;
};

}  // namespace kestrova
