/*
 * Answers two control commands about drawing: one draws a frame on demand and saves it, the other
 * reports the renderer's figures without drawing. Both turn their result into a Json answer, with
 * failures reported as an error text.
 */
#include "platform/app/RenderCommands.h"

#include "platform/app/ControlInterface.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace kestrova {

namespace {

// The render phase of a frame: the other modules first (the user interface fills the overlay
// there), then the renderer.
bool DrawNow(Engine& engine, Renderer& renderer, std::string& error) {
    // The renderer is skipped here because DrawFrame does its work below, once the other modules
    // have filled what it draws.
    for (const auto& module : engine.Modules()) {
        if (module.get() != &renderer) {
            module->Render();
        }
    }
    return renderer.DrawFrame(error);
}

Json Screenshot(ControlInterface& control, Renderer& renderer, const Json& command) {
    // The order of the tests matters: indexing a const Json needs the key to exist, and get_ref
    // throws on a value that is not a string.
    if (!command.contains("file") || !command["file"].is_string() ||
        command["file"].get_ref<const std::string&>().empty()) {
        return ControlInterface::Error("\"file\" must be a file name");
    }
    const std::string& file = command["file"].get_ref<const std::string&>();
    std::string error;
    int width = 0, height = 0;
    // The picture is written only after a successful draw; whichever step fails leaves its reason
    // in `error`.
    if (!DrawNow(control.GetEngine(), renderer, error) || !renderer.Screenshot(file, width, height, error)) {
        return ControlInterface::Error("screenshot: " + error);
    }
    return Json{{"ok", true}, {"file", file}, {"width", width}, {"height", height}};
}

}  // namespace

void RegisterRenderCommands(ControlInterface& control, Renderer& renderer) {
    control.Register("screenshot", [&control, &renderer](const Json& command) {
        return Screenshot(control, renderer, command);
    });
    control.Register("renderStats", [&renderer](const Json&) {
        const RenderStats& stats = renderer.Stats();
        return Json{{"ok", true},
                    {"drawCalls", stats.drawCalls},
                    {"triangles", stats.triangles},
                    {"quality", renderer.Quality()}};
    });
}

}  // namespace kestrova
