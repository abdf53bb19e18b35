/*
 * Draws one camera's view in two steps: a full-screen sky, then the visible meshes. DrawObjects
 * culls and orders the items, uploads one instance record per item in that same order, and issues
 * an instanced draw for each run of matching neighbours. Init must succeed before anything is
 * drawn, and DrawSky has to come before DrawObjects because it covers the whole viewport without
 * testing depth. The scratch vectors are members and are refilled on each call.
 */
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

// The material's texture or pattern uses unit 0 and the shadow map unit 1, so changing materials
// leaves the shadow map bound.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;

void SetColor3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// The largest absolute axis scale keeps a bounding sphere large enough under uneven or mirrored
// scaling: (-3, 1, 2) gives 3.
float MaxScale(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// Lists what DrawRun sets once for a whole run. The sort in CullAndSort must use the same keys, or
// matching opaque items would not end up side by side.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.receiveShadows == b.receiveShadows;
}

}  // namespace

// The name stays 0 until Init has built both programs, so a pass that never got that far has
// nothing to delete here.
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
    // Filled by position, so this order must match the fields of LitUniforms. They are all GLint,
    // so a swapped pair would still compile and send values to the wrong uniform.
    u_ = {p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
          p.Uniform("uColor"),          p.Uniform("uEmission"),
          p.Uniform("uSpecular"),       p.Uniform("uSurface"),
          p.Uniform("uTexture"),        p.Uniform("uPatternScale"),
          p.Uniform("uUnlit"),          p.Uniform("uFaceNormals"),
          p.Uniform("uReceiveShadows"), p.Uniform("uSunDirection"),
          p.Uniform("uSunColor"),       p.Uniform("uAmbientSky"),
          p.Uniform("uAmbientGround"),  p.Uniform("uCameraPosition"),
          p.Uniform("uFogColor"),       p.Uniform("uFogRange"),
          p.Uniform("uShadowTaps"),     p.Uniform("uShadowMap"),
          p.Uniform("uShadowTexel")};
    // Also by position, in the field order of SkyUniforms.
    s_ = {sky_.Uniform("uInverseViewProjection"),
          sky_.Uniform("uSkyTop"),
          sky_.Uniform("uSkyHorizon"),
          sky_.Uniform("uGround"),
          sky_.Uniform("uSunDirection"),
          sky_.Uniform("uSunColor"),
          sky_.Uniform("uSunVisible")};
    // The sky has no vertex attributes, as its shader derives the corners from gl_VertexID. This
    // array keeps the draw from depending on some mesh's attribute setup.
    glGenVertexArrays(1, &emptyVertexArray_);
    defaultMaterial_.color = {0.75f, 0.75f, 0.75f};
    return true;
}

void ScenePass::DrawSky(const CameraView& camera, const FrameLighting& lighting, RenderStats& stats) {
    const Atmosphere& a = lighting.atmosphere;
    // Takes clip space back to world space, so that the shader can find the view direction of each
    // pixel.
    Mat4 inverse = (camera.ProjectionMatrix() * camera.ViewMatrix()).Inverse();
    // The sky neither tests nor writes depth, so every mesh drawn later lands in front of it.
    // DrawObjects and SetMaterial set these states again for the meshes.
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

// Sets what stays the same for all runs of one camera. lit_ must already be in use, since
// glUniform calls act on the current program.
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
        // The shader applies fog only when the end is greater than the start, so 0, 0 switches it
        // off.
        glUniform2f(u_.fogRange, 0, 0);
    }
    glUniform1i(u_.shadowTaps, lighting.shadowTaps);
    glUniform1f(u_.shadowTexel, lighting.shadowTexel);
    glUniform1i(u_.texture, kTextureUnit);
    glUniform1i(u_.shadowMap, kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowTexture);
    // Leaves the material unit active, because SetMaterial binds its texture without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
}

// Sets every material uniform and the culling, blending and depth-write states in both directions,
// so nothing carries over from the material before. A texture takes precedence over a pattern.
void ScenePass::SetMaterial(const Material& m, TextureCache& textures, uint64_t frame) {
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    SetColor3(u_.emission, m.emission);
    glUniform1f(u_.specular, m.specular);
    glUniform1i(u_.unlit, m.unlit ? 1 : 0);
    // The shader divides by this scale, so zero and negative values become 1.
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
        // Colour is mixed by source alpha, while alpha builds up as coverage: 0.5 drawn over an
        // opaque 1 gives 0.5 + 1 * 0.5 = 1, so the target stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque objects hide transparent ones, but transparent ones do
        // not block those drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void ScenePass::DrawRun(const FrameScene& scene, size_t first, size_t count, MeshCache& meshes,
                        TextureCache& textures, uint64_t frame, RenderStats& stats) {
    // The first item stands for the whole run; the others differ only in their instance data.
    const kestrova::DrawItem& item = scene.items[order_[first]];
    const Material* material = item.material ? item.material : &defaultMaterial_;
    // Neighbouring runs can share a material and differ in mesh, and then the uniforms and states
    // are already right.
    if (material != currentMaterial_) {
        SetMaterial(*material, textures, frame);
        currentMaterial_ = material;
    }
    // Dereferenced unchecked because CullAndSort dropped the items for which the cache had no mesh
    // this frame.
    const GpuMesh& gpu = *meshes.Get(*item.mesh, frame);
    // Depends on both mesh and material, so it is set per run and not in SetMaterial.
    glUniform1i(u_.faceNormals, gpu.faceNormals || material->flatShading ? 1 : 0);
    glUniform1i(u_.receiveShadows, item.receiveShadows ? 1 : 0);
    glBindVertexArray(gpu.vertexArray);
    // A position in order_ is also a position in the instance buffer, so the run's records start
    // at `first`.
    instances_.BindFrom(first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    ++stats.drawCalls;
    // A mesh of 36 indices drawn 5 times adds 36 / 3 * 5 = 60 triangles.
    stats.triangles += gpu.indexCount / 3 * static_cast<int>(count);
}

void ScenePass::CullAndSort(const FrameScene& scene, const CameraView& camera, MeshCache& meshes,
                            uint64_t frame) {
    Frustum frustum(camera.ProjectionMatrix() * camera.ViewMatrix());
    opaque_.clear();
    transparent_.clear();
    for (size_t i = 0; i < scene.items.size(); ++i) {
        const kestrova::DrawItem& item = scene.items[i];
        const GpuMesh* gpu = meshes.Get(*item.mesh, frame);
        if (!gpu) {
            continue;
        }
        // The bounds are in mesh space, so the centre goes through the model matrix and the radius
        // is scaled separately.
        Vec3 centre = item.model.TransformPoint(gpu->boundsCentre);
        if (!frustum.SphereVisible(centre, gpu->boundsRadius * MaxScale(item.scale))) {
            continue;
        }
        if (item.material && item.material->transparent) {
            // Squared distance to the bounds centre sorts the same way as distance and saves a
            // square root.
            transparent_.push_back({(centre - camera.position).LengthSquared(), i});
        } else {
            opaque_.push_back(i);
        }
    }
    // Opaque objects grouped by material and mesh, so that each group is one draw; transparent
    // ones back to front so that they blend over what is behind them.
    std::sort(opaque_.begin(), opaque_.end(), [&](size_t a, size_t b) {
        const kestrova::DrawItem& x = scene.items[a];
        const kestrova::DrawItem& y = scene.items[b];
        // Pointer order has no meaning of its own; it only brings equal materials together.
        if (x.material != y.material) {
            return x.material < y.material;
        }
        if (x.mesh != y.mesh) {
            return x.mesh < y.mesh;
        }
        return x.receiveShadows < y.receiveShadows;
    });
    // Squared distances 4, 25, 9 are drawn as 25, 9, 4. Equal ones keep scene order, so their
    // blending does not depend on the sort.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    order_.assign(opaque_.begin(), opaque_.end());
    for (const auto& [distance, index] : transparent_) {
        order_.push_back(index);
    }
}

void ScenePass::DrawObjects(const FrameScene& scene, const CameraView& camera, const FrameLighting& lighting,
                            MeshCache& meshes, TextureCache& textures, uint64_t frame, bool batch,
                            RenderStats& stats) {
    CullAndSort(scene, camera, meshes, frame);
    stats.visibleObjects += static_cast<int>(order_.size());
    if (order_.empty()) {
        return;
    }
    instanceData_.clear();
    for (size_t index : order_) {
        const kestrova::DrawItem& item = scene.items[index];
        // Exactly one record per entry of order_, which is what lets DrawRun use one index for
        // both.
        instanceData_.push_back(InstanceData::Of(item.model, item.rotation, item.scale));
    }
    instances_.Upload(instanceData_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lit_.Use();
    SetFrameUniforms(camera, lighting);
    // Forces the first run to set its material, since the sky or another camera may have changed
    // the program's uniforms and the GL state since the last call.
    currentMaterial_ = nullptr;
    for (size_t first = 0; first < order_.size();) {
        size_t end = first + 1;
        // Items with keys A, A, B give the runs (0, 2) and (2, 1). Transparent items join only
        // when they are already neighbours by distance, so batching never alters the order.
        while (batch && end < order_.size() &&
               SameBatch(scene.items[order_[first]], scene.items[order_[end]])) {
            ++end;
        }
        DrawRun(scene, first, end - first, meshes, textures, frame, stats);
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // A later depth clear needs this, because glClear skips the depth buffer while depth writes
    // are off.
    glDepthMask(GL_TRUE);
}

}  // namespace kestrova
