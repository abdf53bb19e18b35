#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// The per-object values of one instanced draw, as the scene and shadow shaders read them.
struct InstanceData {
    float model[16];        // column-major
    float normalMatrix[9];  // rotation times inverse scale, column-major
    float scale[3];

    static InstanceData Of(const Mat4& model, Quat rotation, Vec3 scale);
};

// Vertex attribute locations of the instance values; the mesh's own attributes use 0 to 2.
struct InstanceAttributes {
    static constexpr GLuint kModel = 3;         // mat4: 3 to 6
    static constexpr GLuint kNormalMatrix = 7;  // mat3: 7 to 9
    static constexpr GLuint kScale = 10;
};

// A stream of per-instance values filled once per pass and read by the instanced draws of that
// pass. Needs a current context for its whole life.
class InstanceBuffer {
public:
    InstanceBuffer() = default;
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    // Replaces the whole stream; the earlier contents stay valid for draws already issued.
    void Upload(const std::vector<InstanceData>& instances);
    // Points the instance attributes of the bound vertex array at the stream, from instance `first`.
    void BindFrom(size_t first) const;

private:
    GLuint buffer_ = 0;
};

}  // namespace kestrova
