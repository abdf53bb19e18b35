/*
 * Renders scene depth from the sun into a texture that the lit shader compares against. Draw runs
 * its steps in a fixed order: Ensure sets the map size, FitLight needs that size to snap to
 * texels, and CollectCasters culls with the matrix FitLight returned. Init must succeed before the
 * first Draw. Draw leaves its own framebuffer and viewport in place, so the caller has to bind its
 * target again before drawing colour.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MeshData.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/MeshCache.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/Shaders.h"

namespace kestrova {

namespace {

// Casters behind the camera's view (towards the sun) still throw shadows into it.
constexpr float kCasterReach = 60;

}  // namespace

ShadowMap::~ShadowMap() {
    // Framebuffer and texture are created together in Ensure, so one check covers both.
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depthTexture_);
    }
}

bool ShadowMap::Init(std::string& error) {
    if (!program_.Build(Shaders::kShadowVertex, Shaders::kShadowFragment, error)) {
        return false;
    }
    lightViewProjectionUniform_ = program_.Uniform("uLightViewProjection");
    return true;
}

// Makes the depth texture match `size`. The GL names are created once and a new size only replaces
// the storage, so the name from DepthTexture() stays the same afterwards.
bool ShadowMap::Ensure(int size) {
    if (framebuffer_ && size == size_) {
        return true;
    }
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &depthTexture_);
    }
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for sampler2DShadow: a lookup returns 1 where the given depth is at most the stored
    // one, and 0 where something nearer to the sun was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    // The framebuffer has depth only, so colour output and reading are switched off for it.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Returns the world to clip matrix of a box around the camera's view, seen along the sun. size_
// must be above zero, since it divides the box into texels.
Mat4 ShadowMap::FitLight(const CameraView& camera, Quat sun, float distance) const {
    // A sphere around the camera's view out to `distance`: its size does not change as the camera
    // turns, so the shadows do not shimmer.
    float farDistance = std::min(distance, camera.farClip);
    float halfHeight = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    float halfWidth = halfHeight * camera.Aspect();
    // Halfway along the view, so the near corners are never farther from the centre than the far
    // ones and one far corner gives the radius.
    Vec3 centreLocal{0, 0, (camera.nearClip + farDistance) * 0.5f};
    Vec3 farCorner{halfWidth * farDistance, halfHeight * farDistance, farDistance};
    // Rounding up to a whole unit absorbs small float differences that would otherwise change the
    // texel size.
    float radius = std::ceil((farCorner - centreLocal).Length());
    Vec3 centre = camera.position + camera.rotation * centreLocal;

    // Moves the centre in whole texels across the map so that edges stay put between frames.
    float texelWorld = 2 * radius / static_cast<float>(size_);
    // Snapping is done in light space because the map's texels run along the light's x and y. With
    // radius 64 and size 1024 a texel is 0.125 units, so x = 10.3 becomes 10.25. Depth is left
    // alone, as it does not shift edges across the map.
    Vec3 inLight = sun.Inverse() * centre;
    inLight.x = std::floor(inLight.x / texelWorld) * texelWorld;
    inLight.y = std::floor(inLight.y / texelWorld) * texelWorld;
    centre = sun * inLight;

    Vec3 forward = sun * Vec3::Forward();
    Vec3 eye = centre - forward * (radius + kCasterReach);
    Mat4 view = Mat4::View(eye, sun);
    // With radius 64 the eye sits 124 units before the centre and the far plane is at 188, which
    // is 64 past it. The box so holds the whole sphere plus the extra reach towards the sun.
    Mat4 projection = Mat4::Orthographic(-radius, radius, -radius, radius, 0.05f, 2 * radius + kCasterReach);
    return projection * view;
}

void ShadowMap::CollectCasters(const FrameScene& scene, MeshCache& meshes, uint64_t frame) {
    // Culls against the light's box and not the camera's, so objects off screen can still cast
    // into the view.
    Frustum frustum(lightViewProjection_);
    std::vector<std::pair<const GpuMesh*, const DrawItem*>> visible;
    for (const DrawItem& item : scene.items) {
        // Transparent materials cast no shadow, whatever the renderer's flag says.
        if (!item.castShadows || (item.material && item.material->transparent)) {
            continue;
        }
        const GpuMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) {
            continue;
        }
        float scale = std::max({std::fabs(item.scale.x), std::fabs(item.scale.y), std::fabs(item.scale.z)});
        if (frustum.SphereVisible(item.model.TransformPoint(gpu->boundsCentre), gpu->boundsRadius * scale)) {
            visible.push_back({gpu, &item});
        }
    }
    // Depth alone is written, so the order among casters does not change the map.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both lists are filled in step, so index i names the mesh and the instance record of the same
    // caster.
    casters_.clear();
    instanceData_.clear();
    for (const auto& [gpu, item] : visible) {
        casters_.push_back(gpu);
        instanceData_.push_back(InstanceData::Of(item->model, item->rotation, item->scale));
    }
}

void ShadowMap::Draw(const FrameScene& scene, const CameraView& camera, Quat sun, float distance, int size,
                     MeshCache& meshes, uint64_t frame, bool batch, RenderStats& stats) {
    if (!Ensure(size)) {
        return;
    }
    lightViewProjection_ = FitLight(camera, sun, distance);
    CollectCasters(scene, meshes, frame);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    // A scissor left on by other drawing would limit the clear below to part of the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clearing comes before the empty check, so a scene without casters gives an unshadowed map
    // and not last frame's shadows.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (casters_.empty()) {
        return;
    }
    instances_.Upload(instanceData_);
    // Open meshes (planes, quads) cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun, more on steep slopes, so that surfaces do not shadow
    // themselves. The lit shader adds its own bias on top.
    glPolygonOffset(1.5f, 3.0f);
    program_.Use();
    glUniformMatrix4fv(lightViewProjectionUniform_, 1, GL_FALSE, lightViewProjection_.m);
    for (size_t first = 0; first < casters_.size();) {
        const GpuMesh& gpu = *casters_[first];
        size_t end = first + 1;
        // Comparing the mesh alone is enough here, since materials do not affect depth.
        while (batch && end < casters_.size() && casters_[end] == &gpu) {
            ++end;
        }
        auto count = static_cast<GLsizei>(end - first);
        glBindVertexArray(gpu.vertexArray);
        instances_.BindFrom(first);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += gpu.indexCount / 3 * count;
        first = end;
    }
    glBindVertexArray(0);
    // Left on, the offset would also shift the depth of the meshes drawn afterwards.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace kestrova
