/*
 * Picks one way to move the view per frame and feeds it the finger's drag. Update sends the drag
 * either to the normal view, which orbits or slides the main camera, or to the sniper view, which
 * turns and tilts. The orbit angle and the sniper rates are fields, so they carry over between
 * frames and between views. The orbit offset is read afresh each time, so other components can
 * change it while the level runs.
 */
#include "player/CameraControl.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/TouchField.h"
#include "player/Karakter.h"

namespace kestrova {

namespace {

constexpr float kEasing = 3;          // per second, camera toward its target
constexpr float kSniperRate = 0.05f;  // rate change per pixel and second
constexpr float kMaxTilt = 70;

}  // namespace

void CameraControl::Reflect(Reflector& r) {
    r.Field("fixedJoystick", fixedJoystick);
    r.Field("sniperAlani", sniperAlani);
    r.Field("CameraAngle", CameraAngle);
    r.Field("CameraAnglex", CameraAnglex);
    r.Field("CameraAngley", CameraAngley);
    r.Field("CameraAngleSpeed", CameraAngleSpeed);
    r.Field("follow", follow);
    r.Field("cam", cam);
    r.Field("SniperKamera", SniperKamera);
    r.Field("atesSol", atesSol);
    r.Field("atesSag", atesSag);
    r.Field("k", k);
    r.Field("sniper", sniper);
    r.Field("cameraPx", cameraPx);
    r.Field("animOynat", animOynat);
    r.Field("kameraBaslat", kameraBaslat);
    r.Field("standartUzaklik", standartUzaklik);
    r.Method("LookCharacter", &CameraControl::LookCharacter);
}

void CameraControl::Start() {
    Camera* main = Camera::Main(GetEngine());
    // Start overwrites cam, k and standartUzaklik, whatever they held before.
    cam = main ? &main->Owner() : nullptr;
    GameObject* player = GetEngine().Find("Karakter");
    k = player ? player->GetComponent<Karakter>() : nullptr;
    standartUzaklik = {0, 4, -5};
    std::string who = "camera control on \"" + Owner().Name() + "\": ";
    if (!cam) {
        GetEngine().GetLog().Error(who + "the level has no main camera");
    }
    if (!follow) {
        GetEngine().GetLog().Error(who + "follow is not set; the camera neither orbits nor turns");
    }
}

void CameraControl::Update() {
    TouchField* field = sniper && sniperAlani ? sniperAlani.Get() : fixedJoystick.Get();
    Vec2 drag = field ? field->Drag() : Vec2{};
    // Until kameraBaslat is set, the sniper branch runs even with sniper off; animOynat holds back
    // that branch alone.
    if (!sniper && kameraBaslat) {
        NormalGorus(drag);
    } else if (!animOynat) {
        SniperGorus(drag);
    }
}

void CameraControl::NormalGorus(Vec2 drag) {
    if (!cam) {
        return;
    }
    // While the character fires, the orbit is skipped and the drag is dropped, so CameraAngle
    // stays as it was. AtesGorus relies on the checks of cam and k made here.
    if (k && k->ates) {
        AtesGorus();
        return;
    }
    Yorunge(drag);
}

// Around cover the camera slides beside the character, toward the side it fires to.
void CameraControl::AtesGorus() {
    if (k->duzAtes) {
        return;
    }
    Ref<GameObject> nokta;
    // Position 1, or 2 with bakis 1, selects atesSol; position 0, or 2 with another bakis, selects
    // atesSag. Other positions leave nokta empty and the camera where it is.
    if (k->durmaYeri == 1 || (k->durmaYeri == 2 && k->bakis == 1)) {
        nokta = atesSol;
    } else if (k->durmaYeri == 0 || k->durmaYeri == 2) {
        nokta = atesSag;
    }
    if (!nokta) {
        return;
    }
    Transform& t = cam->GetTransform();
    Vec3 hedef = nokta->GetTransform().Position() + Vec3{0, 1.5f, 0};
    t.SetPosition(Vec3::Slerp(t.Position(), hedef, kEasing * GetEngine().GetTime().DeltaTime()));
}

void CameraControl::Yorunge(Vec2 drag) {
    if (!follow) {
        return;
    }
    CameraAngle += drag.x * CameraAngleSpeed;
    Vec3 pivot = follow->GetTransform().Position();
    // The offset is turned about the up axis: at 180 degrees {0, 4, -5} becomes {0, 4, 5}. With
    // the default speed a drag of 100 pixels adds 30 degrees.
    Vec3 hedef = pivot + Quat::AngleAxis(CameraAngle, Vec3::Up()) * standartUzaklik;
    Transform& t = cam->GetTransform();
    t.SetPosition(Vec3::Slerp(t.Position(), hedef, kEasing * GetEngine().GetTime().DeltaTime()));
    // Aimed after the move, since the direction depends on the new position.
    t.LookAt(pivot + Vec3{0, 2, 0});
    if (drag.x != 0) {
        Prefs* prefs = GetEngine().GetModule<Prefs>();
        // Read first, so that a drag lasting many frames stores the value once.
        if (prefs && prefs->GetInt("donmeDegisti") != 1) {
            prefs->SetInt("donmeDegisti", 1);
        }
    }
}

// Drags change rates, not angles: the view keeps turning while the finger rests.
void CameraControl::SniperGorus(Vec2 drag) {
    float dt = GetEngine().GetTime().DeltaTime();
    // At 60 frames per second a drag of 60 pixels adds 60 * 0.05 / 60 = 0.05 degrees to the turn
    // of each later frame; an opposite drag takes it away again.
    CameraAnglex += drag.x * kSniperRate * dt;
    CameraAngley += drag.y * kSniperRate * dt;
    // The limit holds the angle, not the rate: a view resting at 70 comes back only after drags
    // have reversed the sign of CameraAngley.
    cameraPx = std::clamp(cameraPx - CameraAngley, -kMaxTilt, kMaxTilt);
    if (SniperKamera) {
        SniperKamera->GetTransform().SetLocalRotation(Quat::AngleAxis(cameraPx, Vec3::Right()));
    }
    if (follow) {
        follow->GetTransform().Rotate({0, CameraAnglex, 0});
    }
}

void CameraControl::LookCharacter() {
    if (!cam || !k) {
        return;
    }
    cam->GetTransform().LookAt(k->GetTransform().Position());
}

}  // namespace kestrova
