/*
 * Fires the sniper rifle and runs the short display that follows each shot. Shoot notes where the
 * view camera rests, raises the camera control's animOynat flag, schedules AnimOynat and only then
 * casts the ray; damage, sound, kick and overlay follow only on a hit. AnimOynat lowers the flag
 * and puts the camera back. displayShown_ ties the two together, so overlapping shots share one
 * rest position.
 */
#include "player/SniperAtes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CallByName.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "player/CameraControl.h"

namespace kestrova {

void SniperAtes::Reflect(Reflector& r) {
    r.Field("range", range);
    r.Field("fpsCam", fpsCam);
    r.Field("cm", cm);
    r.Field("sniperUIanim", sniperUIanim);
    r.Field("ses", ses);
    r.Field("shoot", shoot);
    r.Method("AtesTusu", &SniperAtes::AtesTusu);
    r.Method("SetZoom", &SniperAtes::SetZoom);
    r.Method("AnimOynat", &SniperAtes::AnimOynat);
}

void SniperAtes::Start() {
    // Both references are taken from this object, replacing whatever the reflected fields held
    // before.
    cm = Owner().GetComponent<CameraControl>();
    ses = Owner().GetComponent<AudioSource>();
    if (!fpsCam) {
        GetEngine().GetLog().Error(
            "SniperAtes on \"" + Owner().Name() +
            "\": fpsCam (the sniper camera) is not set; the rifle cannot fire or zoom");
    }
}

void SniperAtes::AtesTusu() {
    Shoot();
}

void SniperAtes::Shoot() {
    // Must come before the flag and the kick, so that the recorded position is the one from before
    // the display.
    RememberRest();
    if (CameraControl* control = cm.Get()) {
        control->animOynat = true;
    }
    // Scheduled ahead of the early returns, so a miss ends its display too. For shots at 0 and
    // 0.06 s, the call at 0.1 s restores the view; the one at 0.16 s finds displayShown_ false and
    // moves nothing.
    CallMethodWithDelay([this] { AnimOynat(); }, kGosterimSuresi);
    const Camera* camera = fpsCam.Get();
    const PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    if (!camera || !physics) {
        return;
    }
    const Transform& eye = camera->GetTransform();
    RaycastHit hit;
    if (!physics->Raycast(eye.Position(), eye.Forward(), hit, range) || !hit.collider) {
        return;  // into the sky: nothing seen or heard
    }
    GameObject& target = hit.collider->Owner();
    // Found and called by name, so this code needs no knowledge of the component's type. A target
    // without it takes no damage but still gives the sound, kick and overlay animation.
    if (Component* health = target.GetComponent("DusmanCan")) {
        std::string error;
        if (!CallByName(*health, "DusmanHit", Json::array({kHasar}), error)) {
            GetEngine().GetLog().Error("SniperAtes: DusmanHit on \"" + target.Name() + "\" failed: " + error);
        }
    }
    if (AudioSource* source = ses.Get(); source && shoot) {
        source->PlayOneShot(shoot);
    }
    if (Camera* view = ViewCamera()) {
        view->GetTransform().Rotate({-kTepme, 0, 0});
    }
    if (Animator* overlay = sniperUIanim.Get()) {
        overlay->SetTrigger("AtesEtme");
    }
}

void SniperAtes::SetZoom(float zoom) {
    Camera* camera = fpsCam.Get();
    // std::clamp would let a NaN through, as its comparisons are all false. Such a value leaves
    // the field of view unchanged; finite ones are limited, so 0.5 becomes 1 and 200 becomes 179.
    if (!camera || !std::isfinite(zoom)) {
        return;
    }
    camera->fieldOfView = std::clamp(zoom, kMinZoom, kMaxZoom);
}

void SniperAtes::AnimOynat() {
    if (CameraControl* control = cm.Get()) {
        control->animOynat = false;
    }
    // Uses the camera remembered with the position, not the current view camera, because the
    // position belongs to that camera's parent space.
    if (Camera* view = restCamera_.Get(); displayShown_ && view) {
        view->GetTransform().SetLocalPosition(restPosition_);
    }
    displayShown_ = false;
}

void SniperAtes::RememberRest() {
    if (displayShown_) {
        return;  // a shot during the display: the rest is the one before the first
    }
    displayShown_ = true;
    restCamera_ = ViewCamera();
    if (Camera* view = restCamera_.Get()) {
        restPosition_ = view->GetTransform().LocalPosition();
    }
}

Camera* SniperAtes::ViewCamera() const {
    // The ray starts from fpsCam, while the kick and the restore act on this camera; the two may
    // differ.
    if (Camera* main = Camera::Main(GetEngine())) {
        return main;
    }
    return fpsCam.Get();
}

}  // namespace kestrova
