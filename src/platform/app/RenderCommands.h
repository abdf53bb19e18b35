#pragma once

namespace kestrova {

class ControlInterface;
class Renderer;

// Registers the renderer's control commands:
//   {"cmd":"screenshot","file":"x.png"}  draws the current frame (every module's Render hook, as
//       in a drawn frame, without advancing time) and writes it as a PNG; answers
//       {"ok":true,"file":...,"width":W,"height":H}, or {"ok":false,"error":...} for a missing or
//       empty file name, no GL context, or a file that cannot be written.
//   {"cmd":"renderStats"}  {"ok":true,"drawCalls":N,"triangles":N,"quality":Q} of the last frame.
// `renderer` must outlive `control`.
void RegisterRenderCommands(ControlInterface& control, Renderer& renderer);

}  // namespace kestrova
