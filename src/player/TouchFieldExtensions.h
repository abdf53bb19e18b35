#pragma once

namespace kestrova {

class TouchField;

// The game's own operation on the engine's touch fields.
class TouchFieldExtensions {
public:
    // The field reports no drag and is not pressed until a finger goes down on it again, so one
    // swipe acts once.
    static void PresedSifirla(TouchField& field);
};

}  // namespace kestrova
