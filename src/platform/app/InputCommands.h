#pragma once

namespace kestrova {

class ControlInterface;
class TouchInput;
class UiSystem;

// Registers the pointer commands of the control interface: tap, pointer, tapObject, click, press,
// release and drag. They drive finger 0 (the mouse's finger) through `input`, so the game sees them
// exactly as it sees a player's finger. `input` and `ui` must outlive `control`.
void RegisterInputCommands(ControlInterface& control, TouchInput& input, UiSystem& ui);

}  // namespace kestrova
