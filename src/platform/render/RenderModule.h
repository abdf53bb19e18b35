#pragma once

namespace kestrova {

class Engine;
class TypeRegistry;

// Registers Camera, MeshRenderer, Light and RenderSettings.
void RegisterRenderComponents(TypeRegistry& types);

// Registers the asset loaders: "Mesh" (the built-in meshes of MeshLibrary, else
// content/meshes/<name>.json) and "Material" (content/materials/<name>.json). Needed also
// without drawing, since colliders and navigation read meshes too.
void RegisterRenderAssets(Engine& engine);

}  // namespace kestrova
