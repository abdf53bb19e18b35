#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/MeshData.h"
#include "platform/core/ObjectRegistry.h"

namespace kestrova {

class Log;

// A mesh as the GPU holds it, with its bounds for culling.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    ObjectHandle handle;
    Vec3 boundsCentre;
    float boundsRadius = 0;
    // The mesh came without normals: the shader takes each triangle's face normal.
    bool faceNormals = false;
    // The data cannot be drawn (reported once per version); nothing is uploaded.
    bool invalid = false;
    uint64_t lastUsedFrame = 0;
};

// Uploads MeshData on first use and again whenever its `version` changes; forgets meshes that no
// longer exist. Needs a current context for its whole life.
class MeshCache {
public:
    explicit MeshCache(Log& log) : log_(log) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The GPU copy of `mesh`, up to date; null when the mesh is empty or invalid.
    const GpuMesh* Get(const MeshData& mesh, uint64_t frame);
    // Frees the copies of meshes that were removed, or not drawn for a while.
    void Collect(uint64_t frame);
    // How many times mesh data went to the GPU (first uploads and re-uploads).
    uint64_t UploadCount() const { return uploads_; }

private:
    void Upload(const MeshData& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    Log& log_;
    std::map<const MeshData*, GpuMesh> meshes_;
    uint64_t uploads_ = 0;
};

}  // namespace kestrova
