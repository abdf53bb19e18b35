/*
 * Registers the render components and teaches the engine to turn a mesh or material name into an
 * asset. Both loaders find a JSON file of that name in their own subfolder, parse it through one
 * shared helper and build the asset from it, giving null with `error` on failure. Meshes try the
 * built-in ones first.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace kestrova {

namespace {

// `file` is handed back as well as `doc`, so that a loader can name the file when its content
// turns out to be wrong.
bool ReadContentJson(const std::filesystem::path& folder, std::string_view name, Json& doc,
                     std::filesystem::path& file, std::string& error) {
    if (!ContentFile(folder, std::string(name) + ".json", file, error)) {
        return false;
    }
    return ReadJsonFile(file, doc, error);
}

}  // namespace

void RegisterRenderComponents(TypeRegistry& types) {
    types.Register<Camera>();
    types.Register<MeshRenderer>();
    types.Register<Light>();
    types.Register<RenderSettings>();
}

void RegisterRenderAssets(Engine& engine) {
    // Captured by value below, since the loaders run after this function has returned.
    std::filesystem::path content = engine.Config().contentDir;
    engine.Assets().RegisterLoader(
        MeshData::kAssetKind, [content](std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            // A built-in name wins: a JSON file of the same name is not opened.
            if (auto mesh = MeshLibrary::Build(name)) {
                return mesh;
            }
            Json doc;
            std::filesystem::path file;
            if (!ReadContentJson(content / "meshes", name, doc, file, error)) {
                return nullptr;
            }
            auto mesh = MeshLibrary::FromJson(std::string(name), doc, error);
            if (!mesh) {
                error = file.string() + ": " + error;
            }
            return mesh;
        });
    engine.Assets().RegisterLoader(
        Material::kAssetKind, [content](std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            Json doc;
            std::filesystem::path file;
            if (!ReadContentJson(content / "materials", name, doc, file, error)) {
                return nullptr;
            }
            auto material = Material::FromJson(std::string(name), doc, error);
            // FromJson is given only the name and the document, so the file is put before its
            // message here.
            if (!material) {
                error = file.string() + ": " + error;
            }
            return material;
        });
}

}  // namespace kestrova
