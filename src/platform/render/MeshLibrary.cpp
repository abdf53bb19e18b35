/*
 * Makes meshes in two ways: from built-in shapes found by name, and from JSON. Flat shapes are put
 * together from AddFace, round ones by sweeping a profile with Lathe, and both send their
 * triangles through AddFacing, which settles the winding. FromJson reads flat number lists through
 * ReadVectors, groups them into vectors and accepts the result only if Validate does. Validate
 * also stands alone as the check for meshes from elsewhere.
 */
#include "platform/render/MeshLibrary.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

// A multiple of 4, so that round meshes reach exactly +-0.5 along x and z.
constexpr int kRoundSegments = 16;

// Pushes to the three arrays together, which keeps them at one normal and one uv per position, as
// Validate demands.
void AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// Adds triangle (a, b, c) so that it faces `outward`: the mesh convention is that
// Cross(b - a, c - a) is the outward normal.
void AddFacing(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    // Callers may pass corners in either order: if the triangle's normal points against `outward`,
    // swapping two corners reverses it. The vertices must already be in the mesh, since their
    // positions are read here.
    Vec3 n = Vec3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (Vec3::Dot(n, outward) < 0) {
        std::swap(b, c);
    }
    m.indices.insert(m.indices.end(), {a, b, c});
}

// One flat square face of half-size 0.5 around `centre`, facing `normal`; `u` runs along its
// width.
void AddFace(MeshData& m, Vec3 centre, Vec3 normal, Vec3 u) {
    // Perpendicular to both the normal and `u`, so it runs along the face's other side; both
    // inputs must be unit length and at right angles for a square of side 1.
    Vec3 v = Vec3::Cross(normal, u);
    // Indices count from the vertices already present, so several faces can share one mesh.
    auto base = static_cast<uint32_t>(m.positions.size());
    AddVertex(m, centre - u * 0.5f - v * 0.5f, normal, {0, 1});
    AddVertex(m, centre + u * 0.5f - v * 0.5f, normal, {1, 1});
    AddVertex(m, centre + u * 0.5f + v * 0.5f, normal, {1, 0});
    AddVertex(m, centre - u * 0.5f + v * 0.5f, normal, {0, 0});
    // Two triangles that share the diagonal from the first corner to the third.
    AddFacing(m, base, base + 1, base + 2, normal);
    AddFacing(m, base, base + 2, base + 3, normal);
}

// Faces share no vertices, since a corner needs a different normal on each of its three faces: 6
// faces give 24 vertices and 36 indices.
std::unique_ptr<MeshData> Box() {
    auto m = std::make_unique<MeshData>("box");
    // Pairs of a face's normal and the direction its texture's width runs.
    const std::array<std::pair<Vec3, Vec3>, 6> faces = {{
        {Vec3::Right(), Vec3::Forward()},
        {Vec3::Left(), Vec3::Back()},
        {Vec3::Up(), Vec3::Right()},
        {Vec3::Down(), Vec3::Right()},
        {Vec3::Forward(), Vec3::Left()},
        {Vec3::Back(), Vec3::Right()},
    }};
    for (const auto& [normal, u] : faces) {
        // Half the normal is the face's centre, which puts the face 0.5 from the origin.
        AddFace(*m, normal * 0.5f, normal, u);
    }
    return m;
}

std::unique_ptr<MeshData> Plane() {
    auto m = std::make_unique<MeshData>("plane");
    AddFace(*m, Vec3::Zero(), Vec3::Up(), Vec3::Right());
    return m;
}

std::unique_ptr<MeshData> Quad() {
    auto m = std::make_unique<MeshData>("quad");
    AddFace(*m, Vec3::Zero(), Vec3::Back(), Vec3::Left());
    return m;
}

// A point of a profile swept around the y axis: distance from the axis, height, and the normal's
// outward and upward parts.
struct ProfilePoint {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

// Sweeps a profile (bottom to top) around y. Rows of vertices are joined by quads; `v` of the
// uvs runs from 1 at the bottom row to 0 at the top row.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
    // The profile needs at least two points: with one there is no band to join, and `v` below
    // would divide zero by zero.
    auto base = static_cast<uint32_t>(m.positions.size());
    // The last column repeats the positions of the first, because the seam needs two values of
    // `u`: 0 where the texture starts and 1 where it ends.
    const int columns = kRoundSegments + 1;
    for (size_t row = 0; row < profile.size(); ++row) {
        const ProfilePoint& p = profile[row];
        for (int col = 0; col < columns; ++col) {
            // Angle 0 lies on +z and a quarter turn on +x, since x takes the sine and z the
            // cosine.
            float angle = 2 * kPi * static_cast<float>(col) / kRoundSegments;
            float s = std::sin(angle), c = std::cos(angle);
            Vec3 normal = Vec3{s * p.normalOut, p.normalUp, c * p.normalOut}.Normalized();
            float v = 1 - static_cast<float>(row) / static_cast<float>(profile.size() - 1);
            AddVertex(m, {s * p.radius, p.y, c * p.radius}, normal,
                      {static_cast<float>(col) / kRoundSegments, v});
        }
    }
    for (size_t row = 0; row + 1 < profile.size(); ++row) {
        for (int col = 0; col < kRoundSegments; ++col) {
            // Corners of one quad: `a` and `b` are neighbours on the lower row, `c` and `d` sit
            // above them. With 17 columns, row 1 and column 2 give a = base + 19, b = base + 20, c
            // = base + 36 and d = base + 37.
            uint32_t a = base + static_cast<uint32_t>(row * columns + col);
            uint32_t b = a + 1, c = a + columns, d = a + columns + 1;
            // The sum of two opposite corners' normals is a good enough direction for AddFacing,
            // which needs just the sign. At a pole it still leans outward through the corner on
            // the ring.
            Vec3 outward = m.normals[a] + m.normals[d];
            // Degenerate triangles at the poles are skipped.
            if (Vec3::Cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a])
                    .LengthSquared() > 1e-12f) {
                // Dropped at a bottom pole, where `a` and `b` are the same point.
                AddFacing(m, a, b, d, outward);
            }
            if (Vec3::Cross(m.positions[d] - m.positions[a], m.positions[c] - m.positions[a])
                    .LengthSquared() > 1e-12f) {
                // Dropped at a top pole, where `c` and `d` are the same point.
                AddFacing(m, a, d, c, outward);
            }
        }
    }
}

// Half a sphere's profile from its equator (or pole) at height `centreY`; `up` picks the half.
void AddHemisphereProfile(std::vector<ProfilePoint>& out, float radius, float centreY, bool up, int rings) {
    // Points come out from bottom to top for either half, as Lathe expects: the lower half goes
    // from pole to equator, the upper half from equator to pole. `rings` bands take rings + 1
    // points.
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;
        float angle = up ? t * kPi * 0.5f : (1 - t) * kPi * 0.5f;
        float c = std::cos(angle), s = std::sin(angle);
        out.push_back({radius * c, centreY + (up ? radius * s : -radius * s), c, up ? s : -s});
    }
}

std::unique_ptr<MeshData> Sphere() {
    auto m = std::make_unique<MeshData>("sphere");
    std::vector<ProfilePoint> profile;
    AddHemisphereProfile(profile, 0.5f, 0, false, 5);
    // Both halves hold the equator at height 0, so one copy is removed; otherwise a band of no
    // height would remain. 6 + 6 - 1 leaves 11 rows.
    profile.pop_back();
    AddHemisphereProfile(profile, 0.5f, 0, true, 5);
    Lathe(*m, profile);
    return m;
}

std::unique_ptr<MeshData> Capsule() {
    auto m = std::make_unique<MeshData>("capsule");
    std::vector<ProfilePoint> profile;
    // The two equators are at different heights here, -0.5 and 0.5, so both stay, and the band
    // Lathe puts between them is the straight side.
    AddHemisphereProfile(profile, 0.5f, -0.5f, false, 4);
    AddHemisphereProfile(profile, 0.5f, 0.5f, true, 4);
    Lathe(*m, profile);
    return m;
}

// Adds a flat disc of radius 0.5 as a fan around a centre vertex. It has a rim of its own instead
// of sharing the side's, because the normals differ and sharing them would shade the edge as if it
// were rounded.
void AddCap(MeshData& m, float y, bool up) {
    Vec3 normal = up ? Vec3::Up() : Vec3::Down();
    auto centre = static_cast<uint32_t>(m.positions.size());
    AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    for (int col = 0; col <= kRoundSegments; ++col) {
        float angle = 2 * kPi * static_cast<float>(col) / kRoundSegments;
        float s = std::sin(angle), c = std::cos(angle);
        // Maps the disc onto a circle inside the texture: the rim point on +z gets uv (0.5, 0),
        // the one on +x gets (1, 0.5).
        AddVertex(m, {s * 0.5f, y, c * 0.5f}, normal, {0.5f + s * 0.5f, 0.5f - c * 0.5f});
    }
    for (int col = 0; col < kRoundSegments; ++col) {
        auto a = centre + 1 + static_cast<uint32_t>(col);
        AddFacing(m, centre, a, a + 1, normal);
    }
}

std::unique_ptr<MeshData> Cylinder() {
    auto m = std::make_unique<MeshData>("cylinder");
    // Two rows with purely outward normals make the open side; the caps then close it.
    Lathe(*m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
    AddCap(*m, 1, true);
    AddCap(*m, -1, false);
    return m;
}

// Built on the first call and shared by Build and IsBuiltIn, so the two agree on the names. The
// keys are views of string literals, which live as long as the program.
const std::map<std::string_view, std::function<std::unique_ptr<MeshData>()>>& Builders() {
    static const std::map<std::string_view, std::function<std::unique_ptr<MeshData>()>> builders = {
        {"box", Box},           {"sphere", Sphere}, {"capsule", Capsule},
        {"cylinder", Cylinder}, {"plane", Plane},   {"quad", Quad},
    };
    return builders;
}

// Appends the numbers of a list of fixed-size vectors to `out` as one flat run: [[1, 2, 3], [4, 5,
// 6]] becomes six floats. Callers make sure the key exists and clear `out` between lists. After a
// failure `out` may hold part of the list.
bool ReadVectors(const Json& doc, const char* key, size_t size, std::vector<float>& out, std::string& error) {
    const Json& list = doc[key];
    if (!list.is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        if (!item.is_array() || item.size() != size) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] must hold " +
                    std::to_string(size) + " numbers";
            return false;
        }
        for (const Json& number : item) {
            if (!number.is_number()) {
                error = std::string("\"") + key + "\"[" + std::to_string(i) + "] must hold numbers";
                return false;
            }
            out.push_back(number.get<float>());
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<MeshData> MeshLibrary::Build(std::string_view name) {
    auto it = Builders().find(name);
    // Each call builds a new mesh that the caller owns.
    return it == Builders().end() ? nullptr : it->second();
}

bool MeshLibrary::IsBuiltIn(std::string_view name) {
    return Builders().count(name) != 0;
}

std::unique_ptr<MeshData> MeshLibrary::FromJson(std::string name, const Json& doc, std::string& error) {
    if (!doc.is_object() || !doc.contains("positions") || !doc.contains("indices")) {
        error = "a mesh needs \"positions\" and \"indices\"";
        return nullptr;
    }
    // A misspelt optional key, such as "normal", is reported here instead of being silently
    // ignored.
    for (const auto& [key, value] : doc.items()) {
        if (key != "positions" && key != "indices" && key != "normals" && key != "uvs") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    auto mesh = std::make_unique<MeshData>(std::move(name));
    std::vector<float> flat;
    if (!ReadVectors(doc, "positions", 3, flat, error)) {
        return nullptr;
    }
    // ReadVectors has checked each item's size, so the flat length is a multiple of 3 and nothing
    // is left over.
    for (size_t i = 0; i + 2 < flat.size(); i += 3) {
        mesh->positions.push_back({flat[i], flat[i + 1], flat[i + 2]});
    }
    if (doc.contains("normals")) {
        flat.clear();
        if (!ReadVectors(doc, "normals", 3, flat, error)) {
            return nullptr;
        }
        for (size_t i = 0; i + 2 < flat.size(); i += 3) {
            // Normals in the data may have any length; they are brought to unit length here.
            mesh->normals.push_back(Vec3{flat[i], flat[i + 1], flat[i + 2]}.Normalized());
        }
    }
    if (doc.contains("uvs")) {
        flat.clear();
        if (!ReadVectors(doc, "uvs", 2, flat, error)) {
            return nullptr;
        }
        for (size_t i = 0; i + 1 < flat.size(); i += 2) {
            mesh->uvs.push_back({flat[i], flat[i + 1]});
        }
    }
    const Json& indices = doc["indices"];
    if (!indices.is_array()) {
        error = "\"indices\" must be an array";
        return nullptr;
    }
    for (const Json& index : indices) {
        // Refuses negative and fractional numbers, such as -1 or 0.5, before the conversion.
        if (!index.is_number_unsigned()) {
            error = "\"indices\" must hold whole numbers from 0";
            return nullptr;
        }
        mesh->indices.push_back(index.get<uint32_t>());
    }
    // Comes before the normals are computed, so RecalculateNormals gets whole triangles whose
    // indices are in range.
    if (!Validate(*mesh, error)) {
        return nullptr;
    }
    // An empty "normals" list counts as missing too.
    if (mesh->normals.empty()) {
        mesh->RecalculateNormals();
    }
    return mesh;
}

// Stops at the first problem and leaves `error` alone on success. A mesh without indices passes,
// so callers that need something to draw must check for that themselves.
bool MeshLibrary::Validate(const MeshData& mesh, std::string& error) {
    if (mesh.indices.size() % 3 != 0) {
        error = "the index count is not a multiple of 3";
        return false;
    }
    if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size()) {
        error = "normals must be one per position";
        return false;
    }
    if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size()) {
        error = "uvs must be one per position";
        return false;
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        // With no positions at all, any index fails here.
        if (mesh.indices[i] >= mesh.positions.size()) {
            error = "index " + std::to_string(mesh.indices[i]) + " at " + std::to_string(i) +
                    " is past the last position";
            return false;
        }
    }
    return true;
}

}  // namespace kestrova
