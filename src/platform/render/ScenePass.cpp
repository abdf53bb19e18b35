#include "platform/render/ScenePass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MeshData.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshCache.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"

namespace kestrova {

namespace {

constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;

void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// Rotation times inverse scale: turns object-space normals into world space.
void NormalMatrix(Quat rotation, Vec3 scale, float out[9]) {
    Mat4 r = Mat4::Rotation(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column) {
        float inverse = std::fabs(s[column]) > 1e-6f ? 1.0f / s[column] : 1e6f;
        for (int row = 0; row < 3; ++row) {
            out[column * 3 + row] = r.At(row, column) * inverse;
        }
    }
}

float MaxScale(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

ScenePass::~ScenePass() {
    if (emptyVertexArray_) {
        glDeleteVertexArrays(1, &emptyVertexArray_);
    }
}

bool ScenePass::Init(std::string& error) {
    if (!lit_.Build(Shaders::kLitVertex, Shaders::kLitFragment, error) ||
        !sky_.Build(Shaders::kSkyVertex, Shaders::kSkyFragment, error)) {
        return false;
    }
    const GlProgram& p = lit_;
    u_ = {p.Uniform("uModel"),          p.Uniform("uViewProjection"),
          p.Uniform("uNormalMatrix"),   p.Uniform("uLightViewProjection"),
          p.Uniform("uObjectScale"),    p.Uniform("uColor"),
          p.Uniform("uEmission"),       p.Uniform("uSpecular"),
          p.Uniform("uSurface"),        p.Uniform("uTexture"),
          p.Uniform("uPatternScale"),   p.Uniform("uUnlit"),
          p.Uniform("uFaceNormals"),    p.Uniform("uReceiveShadows"),
          p.Uniform("uSunDirection"),   p.Uniform("uSunColor"),
          p.Uniform("uAmbientSky"),     p.Uniform("uAmbientGround"),
          p.Uniform("uCameraPosition"), p.Uniform("uFogColor"),
          p.Uniform("uFogRange"),       p.Uniform("uShadowTaps"),
          p.Uniform("uShadowMap"),      p.Uniform("uShadowTexel")};
    s_ = {sky_.Uniform("uInverseViewProjection"),
          sky_.Uniform("uSkyTop"),
          sky_.Uniform("uSkyHorizon"),
          sky_.Uniform("uGround"),
          sky_.Uniform("uSunDirection"),
          sky_.Uniform("uSunColor"),
          sky_.Uniform("uSunVisible")};
    glGenVertexArrays(1, &emptyVertexArray_);
    defaultMaterial_.color = {0.75f, 0.75f, 0.75f};
    return true;
}

void ScenePass::DrawSky(const CameraView& camera, const FrameLighting& lighting, RenderStats& stats) {
    const Atmosphere& a = lighting.atmosphere;
    Mat4 inverse = (camera.ProjectionMatrix() * camera.ViewMatrix()).Inverse();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.Use();
    glUniformMatrix4fv(s_.inverseViewProjection, 1, GL_FALSE, inverse.m);
    SetColor3(s_.skyTop, a.skyTop);
    SetColor3(s_.skyHorizon, a.skyHorizon);
    SetColor3(s_.ground, a.ground);
    glUniform3f(s_.sunDirection, lighting.sunDirection.x, lighting.sunDirection.y, lighting.sunDirection.z);
    SetColor3(s_.sunColor, lighting.sunColor);
    glUniform1f(s_.sunVisible, lighting.sunVisible ? 1.0f : 0.0f);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += 1;
}

void ScenePass::SetFrameUniforms(const CameraView& camera, const FrameLighting& lighting) {
    const Atmosphere& a = lighting.atmosphere;
    Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(u_.lightViewProjection, 1, GL_FALSE, lighting.lightViewProjection.m);
    glUniform3f(u_.sunDirection, lighting.sunDirection.x, lighting.sunDirection.y, lighting.sunDirection.z);
    SetColor3(u_.sunColor, lighting.sunColor);
    SetColor3(u_.ambientSky, a.ambientSky);
    SetColor3(u_.ambientGround, a.ambientGround);
    glUniform3f(u_.cameraPosition, camera.position.x, camera.position.y, camera.position.z);
    SetColor3(u_.fogColor, a.fogColor);
    if (a.fog) {
        glUniform2f(u_.fogRange, a.fogStart, a.fogEnd);
    } else {
        glUniform2f(u_.fogRange, 0, 0);
    }
    glUniform1i(u_.shadowTaps, lighting.shadowTaps);
    glUniform1f(u_.shadowTexel, lighting.shadowTexel);
    glUniform1i(u_.texture, kTextureUnit);
    glUniform1i(u_.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowTexture);
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
}

void ScenePass::SetMaterial(const Material& m, TextureCache& textures, uint64_t frame) {
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    SetColor3(u_.emission, m.emission);
    glUniform1f(u_.specular, m.specular);
    glUniform1i(u_.unlit, m.unlit ? 1 : 0);
    glUniform1f(u_.patternScale, m.patternScale > 0 ? m.patternScale : 1);
    if (m.texture) {
        glUniform1i(u_.surface, 1);
        glBindTexture(GL_TEXTURE_2D, textures.Image(*m.texture, true, frame));
    } else if (m.pattern != CamoPattern::kNone) {
        glUniform1i(u_.surface, 2);
        glBindTexture(GL_TEXTURE_2D, textures.Pattern(m, frame));
    } else {
        glUniform1i(u_.surface, 0);
        glBindTexture(GL_TEXTURE_2D, textures.White());
    }
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    if (m.transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void ScenePass::DrawItem(const kestrova::DrawItem& item, const GpuMesh& gpu, RenderStats& stats) {
    float normalMatrix[9];
    NormalMatrix(item.rotation, item.scale, normalMatrix);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normalMatrix);
    glUniform3f(u_.objectScale, item.scale.x, item.scale.y, item.scale.z);
    glUniform1i(u_.faceNormals, gpu.faceNormals || (item.material && item.material->flatShading) ? 1 : 0);
    glUniform1i(u_.receiveShadows, item.receiveShadows ? 1 : 0);
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += gpu.indexCount / 3;
}

void ScenePass::DrawObjects(const FrameScene& scene, const CameraView& camera, const FrameLighting& lighting,
                            MeshCache& meshes, TextureCache& textures, uint64_t frame, RenderStats& stats) {
    Frustum frustum(camera.ProjectionMatrix() * camera.ViewMatrix());
    opaque_.clear();
    transparent_.clear();
    for (size_t i = 0; i < scene.items.size(); ++i) {
        const kestrova::DrawItem& item = scene.items[i];
        const GpuMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) {
            continue;
        }
        Vec3 centre = item.model.TransformPoint(gpu->boundsCentre);
        if (!frustum.SphereVisible(centre, gpu->boundsRadius * MaxScale(item.scale))) {
            continue;
        }
        if (item.material && item.material->transparent) {
            transparent_.push_back({(centre - camera.position).LengthSquared(), i});
        } else {
            opaque_.push_back(i);
        }
    }
    stats.visibleObjects += static_cast<int>(opaque_.size() + transparent_.size());
    // Opaque objects grouped by material and mesh to save state changes; transparent ones back to
    // front so that they blend over what is behind them.
    std::sort(opaque_.begin(), opaque_.end(), [&](size_t a, size_t b) {
        const kestrova::DrawItem& x = scene.items[a];
        const kestrova::DrawItem& y = scene.items[b];
        return x.material != y.material ? x.material < y.material : x.mesh < y.mesh;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lit_.Use();
    SetFrameUniforms(camera, lighting);
    const Material* current = nullptr;
    bool first = true;
    auto draw = [&](size_t index) {
        const kestrova::DrawItem& item = scene.items[index];
        const Material* material = item.material ? item.material : &defaultMaterial_;
        if (first || material != current) {
            SetMaterial(*material, textures, frame);
            current = material;
            first = false;
        }
        DrawItem(item, *meshes.Get(*item.mesh, frame), stats);
    };
    for (size_t index : opaque_) {
        draw(index);
    }
    for (const auto& [distance, index] : transparent_) {
        draw(index);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace kestrova
