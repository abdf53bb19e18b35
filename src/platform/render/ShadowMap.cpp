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
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depthTexture_);
    }
}

bool ShadowMap::Init(std::string& error) {
    if (!program_.Build(Shaders::kShadowVertex, Shaders::kShadowFragment, error)) {
        return false;
    }
    modelViewProjection_ = program_.Uniform("uLightModelViewProjection");
    return true;
}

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

Mat4 ShadowMap::FitLight(const CameraView& camera, Quat sun, float distance) const {
    // A sphere around the camera's view out to `distance`: its size does not change as the camera
    // turns, so the shadows do not shimmer.
    float farDistance = std::min(distance, camera.farClip);
    float halfHeight = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    float halfWidth = halfHeight * camera.Aspect();
    Vec3 centreLocal{0, 0, (camera.nearClip + farDistance) * 0.5f};
    Vec3 farCorner{halfWidth * farDistance, halfHeight * farDistance, farDistance};
    float radius = std::ceil((farCorner - centreLocal).Length());
    Vec3 centre = camera.position + camera.rotation * centreLocal;

    // Moves the centre in whole texels across the map so that edges stay put between frames.
    float texelWorld = 2 * radius / static_cast<float>(size_);
    Vec3 inLight = sun.Inverse() * centre;
    inLight.x = std::floor(inLight.x / texelWorld) * texelWorld;
    inLight.y = std::floor(inLight.y / texelWorld) * texelWorld;
    centre = sun * inLight;

    Vec3 forward = sun * Vec3::Forward();
    Vec3 eye = centre - forward * (radius + kCasterReach);
    Mat4 view = Mat4::View(eye, sun);
    Mat4 projection = Mat4::Orthographic(-radius, radius, -radius, radius, 0.05f, 2 * radius + kCasterReach);
    return projection * view;
}

void ShadowMap::Draw(const FrameScene& scene, const CameraView& camera, Quat sun, float distance, int size,
                     MeshCache& meshes, uint64_t frame, RenderStats& stats) {
    if (!Ensure(size)) {
        return;
    }
    lightViewProjection_ = FitLight(camera, sun, distance);
    Frustum frustum(lightViewProjection_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Open meshes (planes, quads) cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    program_.Use();
    for (const DrawItem& item : scene.items) {
        if (!item.castShadows || (item.material && item.material->transparent)) {
            continue;
        }
        const GpuMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) {
            continue;
        }
        float scale = std::max({std::fabs(item.scale.x), std::fabs(item.scale.y), std::fabs(item.scale.z)});
        if (!frustum.SphereVisible(item.model.TransformPoint(gpu->boundsCentre), gpu->boundsRadius * scale)) {
            continue;
        }
        Mat4 mvp = lightViewProjection_ * item.model;
        glUniformMatrix4fv(modelViewProjection_, 1, GL_FALSE, mvp.m);
        glBindVertexArray(gpu->vertexArray);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += gpu->indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace kestrova
