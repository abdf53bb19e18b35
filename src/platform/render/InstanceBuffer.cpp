/*
 * Packs per-object values and feeds them to instanced draws through one GL buffer. Upload has to
 * come before BindFrom, since it creates the buffer and fills it, and BindFrom then aims the
 * attributes at the record where a draw starts.
 */
#include "platform/render/InstanceBuffer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestrova {

namespace {

void PointAt(GLuint location, GLint components, size_t offset) {
    glEnableVertexAttribArray(location);
    // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so it must be bound beforehand;
    // the pointer argument is a byte offset into it.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(offset)));
    // Advances the value once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

InstanceData InstanceData::Of(const Mat4& model, Quat rotation, Vec3 scale) {
    InstanceData d;
    std::memcpy(d.model, model.m, sizeof(d.model));
    Mat4 r = Mat4::Rotation(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column) {
        // Normals take the inverse scale to stay perpendicular to the surface: 2 gives 0.5. A
        // scale near 0 takes 1e6 instead of a division by zero.
        float inverse = std::fabs(s[column]) > 1e-6f ? 1.0f / s[column] : 1e6f;
        for (int row = 0; row < 3; ++row) {
            d.normalMatrix[column * 3 + row] = r.At(row, column) * inverse;
        }
    }
    d.scale[0] = scale.x;
    d.scale[1] = scale.y;
    d.scale[2] = scale.z;
    return d;
}

InstanceBuffer::~InstanceBuffer() {
    if (buffer_) {
        glDeleteBuffers(1, &buffer_);
    }
}

void InstanceBuffer::Upload(const std::vector<InstanceData>& instances) {
    if (!buffer_) {
        glGenBuffers(1, &buffer_);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each time, so the driver need not wait for the draws of the last pass.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                 instances.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::BindFrom(size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The start goes into the offset because ES 3.0 draws take no base instance. A record is 28
    // floats or 112 bytes, so first = 10 starts at byte 1120.
    size_t base = first * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        PointAt(InstanceAttributes::kModel + column, 4,
                base + offsetof(InstanceData, model) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        PointAt(InstanceAttributes::kNormalMatrix + column, 3,
                base + offsetof(InstanceData, normalMatrix) + column * 3 * sizeof(float));
    }
    PointAt(InstanceAttributes::kScale, 3, base + offsetof(InstanceData, scale));
}

}  // namespace kestrova
