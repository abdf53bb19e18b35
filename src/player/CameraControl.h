#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Karakter;
class TouchField;

// On the player object: moves the main camera. In the normal view it circles `follow` at the
// offset `standartUzaklik`, turned by sideways drags on the camera touch area; while the
// character fires around cover it slides to a firing point; in the sniper view (and before the
// first arrival) drags set turning and tilting rates of the sniper camera.
class CameraControl final : public Component {
    KESTROVA_COMPONENT(CameraControl)

public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    // Turns the main camera to look at the player (bound in the scene).
    void LookCharacter();

    Ref<TouchField> fixedJoystick;
    // The sniper view's own look area: the normal controls, the camera area among them, are hidden
    // there. Without one the sniper view reads the camera area.
    Ref<TouchField> sniperAlani;
    float CameraAngle = 0;          // orbit angle about the up axis, degrees
    float CameraAnglex = 0;         // sniper turning rate, degrees per frame
    float CameraAngley = 0;         // sniper tilting rate, degrees per frame
    float CameraAngleSpeed = 0.3f;  // degrees of orbit per pixel
    Ref<GameObject> follow;
    Ref<GameObject> cam;
    Ref<GameObject> SniperKamera;
    Ref<GameObject> atesSol;
    Ref<GameObject> atesSag;
    Ref<Karakter> k;
    bool sniper = false;
    float cameraPx = 0;  // sniper tilt, degrees, within -70..70
    bool animOynat = false;
    bool kameraBaslat = false;
    Vec3 standartUzaklik{0, 4, -5};

private:
    void NormalGorus(Vec2 drag);
    void AtesGorus();
    void Yorunge(Vec2 drag);
    void SniperGorus(Vec2 drag);
};

}  // namespace kestrova
