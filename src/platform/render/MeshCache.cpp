/*
 * Keeps GPU copies of meshes in a map keyed by the mesh's address. Get is the way in: it finds or
 * makes the entry, has Upload fill it when the version differs, and stamps it with the frame.
 * Collect later reads that stamp and the stored handle to drop entries, and it and the destructor
 * give the GL objects back through Free. The handle is stored because an address can be reused by
 * a later mesh.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/MeshLibrary.h"

namespace kestrova {

namespace {

// Meshes not drawn for this many frames give their GPU memory back.
constexpr uint64_t kIdleFrames = 600;

// The interleaved layout that the attribute pointers in Upload describe by offset: position,
// normal and uv are attributes 0, 1 and 2. A field added or moved here needs the same change
// there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, gpu] : meshes_) {
        Free(gpu);
    }
}

const GpuMesh* MeshCache::Get(const MeshData& mesh, uint64_t frame) {
    // Makes an empty entry on first use. Map entries do not move, so the returned pointer holds
    // until Collect erases the entry or the cache is destroyed.
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.handle != mesh.Handle()) {
        // A new mesh at the address of a removed one.
        Free(gpu);
        gpu = GpuMesh{};
        gpu.handle = mesh.Handle();
    }
    if (gpu.version != mesh.version) {
        Upload(mesh, gpu);
    }
    gpu.lastUsedFrame = frame;
    return gpu.invalid || gpu.indexCount == 0 ? nullptr : &gpu;
}

void MeshCache::Upload(const MeshData& mesh, GpuMesh& gpu) {
    // Recorded before validation, so a bad mesh is logged once and not tried again until its
    // version changes.
    gpu.version = mesh.version;
    std::string error;
    if (!MeshLibrary::Validate(mesh, error)) {
        log_.Error("mesh \"" + mesh.Name() + "\" cannot be drawn: " + error);
        gpu.invalid = true;
        gpu.indexCount = 0;
        return;
    }
    gpu.invalid = false;
    std::vector<Vertex> vertices(mesh.positions.size());
    // Starts from the first position, not from zero, or the bounds of a mesh far from its origin
    // would stretch back to it.
    Vec3 low = mesh.positions.empty() ? Vec3{} : mesh.positions[0], high = low;
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 n = mesh.normals.empty() ? Vec3{} : mesh.normals[i];
        Vec2 uv = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The sphere goes through the corners of the bounding box: a 1 x 1 x 1 cube gets radius
    // sqrt(3) / 2, about 0.87.
    gpu.boundsCentre = (low + high) * 0.5f;
    gpu.boundsRadius = (high - low).Length() * 0.5f;
    gpu.faceNormals = mesh.normals.empty();
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // A mesh that became empty keeps its older buffers for a later version; Get returns null while
    // the count is 0.
    if (gpu.indexCount == 0) {
        return;
    }
    // The vertex array remembers the attribute layout and the index buffer, so this runs once and
    // later uploads just refill the buffers.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
    }
    glBindVertexArray(gpu.vertexArray);
    // The GL_ARRAY_BUFFER binding is not part of the vertex array's state, unlike the index
    // buffer's, so it is bound again here.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    ++uploads_;
}

void MeshCache::Collect(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The key may point at a destroyed mesh, so it is compared and never dereferenced.
        bool gone = ObjectRegistry::Resolve(it->second.handle) != it->first;
        // Last used at frame 100, a copy survives frame 700 and goes at 701. `frame` must not run
        // behind the value given to Get, because the unsigned difference would wrap to a huge
        // number.
        if (gone || frame - it->second.lastUsedFrame > kIdleFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vertexArray) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    // Zeroed names make a second Free of the same entry do nothing.
    gpu.vertexArray = gpu.vertexBuffer = gpu.indexBuffer = 0;
}

}  // namespace kestrova
