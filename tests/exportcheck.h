// What the export tests share: matrices of the mesh scene, the hierarchy in order, sound meshes, the Khronos
// validator and reading the files back.
#pragma once

#include "gltf_export.h"
#include "polygons.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace exportcheck
{
using namespace cinema;

// The Node script that runs the validator on one file.
inline const std::string kValidator = testutil::SourcePath("tools/gltf-validator/validate.mjs");

using Matrix4 = std::array<double, 16>;

// Column-major, as in glTF: the entry at (row, col) is stored at col × 4 + row, so the translation
// sits at indices 12 to 14. The result is a·b, which applies b first.
inline Matrix4 Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[size_t(col * 4 + row)] += a[size_t(k * 4 + row)] * b[size_t(col * 4 + k)];
    return r;
}

inline Vector Transform(const Matrix4& m, const Vector& p)
{
    // Treats p as a point (w = 1) and ignores the bottom row, which is only right for affine
    // matrices.
    return Vector(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                  m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// The node's matrix in the space of the scene's root's parent.
inline Matrix4 World(const host::MeshScene& scene, Int32 index)
{
    Matrix4 m = scene.nodes[size_t(index)].matrix;
    // Premultiplies each ancestor's matrix while walking up until parent -1, which gives root · …
    // · parent · node.
    for (Int32 p = scene.nodes[size_t(index)].parent; p >= 0; p = scene.nodes[size_t(p)].parent)
        m = Multiply(scene.nodes[size_t(p)].matrix, m);
    return m;
}

// Where the host has the object: the sum of its and its parents' positions (cache objects are not rotated).
inline Vector HostPosition(const BaseObject* op)
{
    Vector p;
    for (; op != nullptr; op = op->GetUp())
        p += op->GetRelPos();
    return p;
}

// The hierarchy in order, a parent before its children.
inline void Flatten(const BaseObject* op, std::vector<const BaseObject*>& out)
{
    // Adds the node before recursing into its children, so every parent precedes its children.
    out.push_back(op);
    for (const BaseObject* c = op->GetDown(); c != nullptr; c = c->GetNext())
        Flatten(c, out);
}

inline std::vector<const BaseObject*> Flatten(const BaseObject* root)
{
    std::vector<const BaseObject*> out;
    Flatten(root, out);
    return out;
}

inline size_t IndexOf(const std::vector<const BaseObject*>& objects, const BaseObject* op)
{
    // Returns objects.size() when op is absent.
    return size_t(std::find(objects.begin(), objects.end(), op) - objects.begin());
}

inline size_t CountOfType(const host::MeshScene& scene, Int32 type)
{
    return size_t(std::count_if(scene.nodes.begin(), scene.nodes.end(), [&](const host::MeshNode& n) {
        return n.type == type;
    }));
}

inline void ExpectNear(const Vector& a, const Vector& b, double tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Every index in range, a unit normal per point.
inline void ExpectSoundMeshes(const host::MeshScene& scene)
{
    for (size_t m = 0; m < scene.meshes.size(); ++m)
    {
        const host::Mesh& mesh = scene.meshes[m];
        // An ASSERT here only returns from this helper; the calling test keeps running.
        ASSERT_EQ(mesh.normals.size(), mesh.points.size()) << m;
        EXPECT_FALSE(mesh.triangles.empty()) << m;
        for (const auto& t : mesh.triangles)
            for (Int32 i : t)
                ASSERT_TRUE(i >= 0 && size_t(i) < mesh.points.size()) << "mesh " << m << " index " << i;
        for (const Vector& n : mesh.normals)
            ASSERT_NEAR(n.GetLength(), 1.0, 1e-9) << m;
    }
}

struct ValidatorRun
{
    int status;
    std::string output;
};

inline ValidatorRun RunValidator(const std::string& file)
{
    // Quotes both paths for the shell and sends stderr into output, so the validator's complaints
    // show up in failure messages.
    const std::string command = "node '" + kValidator + "' '" + file + "' 2>&1";
    // Status stays -1 when the pipe cannot open or the child does not exit normally.
    ValidatorRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool ValidatorInstalled()
{
    // Checks for the installed npm package, not for Node itself.
    return std::filesystem::exists(testutil::SourcePath("tools/gltf-validator/node_modules/gltf-validator"));
}

// GTEST_SKIP returns from the function it sits in, so the macro works only directly in a test
// body.
#define SKIP_WITHOUT_VALIDATOR()                                                                             \
    if (!ValidatorInstalled())                                                                               \
    GTEST_SKIP() << "the glTF validator is not installed: run `npm ci` in tools/gltf-validator"

// Exports the scene into dir as name, expecting it to be written, and answers the file's path.
inline std::string ExportInto(const host::MeshScene& scene, const std::filesystem::path& dir,
                              const std::string& name)
{
    const std::string path = (dir / name).string();
    std::string error;
    EXPECT_TRUE(host::ExportGlb(scene, path, &error)) << error;
    return path;
}

inline tinygltf::Model ReadGlb(const std::string& path)
{
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string error, warning;
    // On failure the model comes back empty, and the callers' size checks report it.
    EXPECT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, path)) << error;
    return model;
}

inline const tinygltf::Material& MaterialOf(const tinygltf::Model& model, const tinygltf::Node& node)
{
    // Reads the first primitive's material; the node must have a mesh and that primitive must have
    // a material, otherwise the indices are out of range.
    return model.materials[size_t(model.meshes[size_t(node.mesh)].primitives[0].material)];
}
// A node of the file as a matrix: its translation, rotation and scale, or its matrix.
inline Matrix4 FileMatrix(const tinygltf::Node& node)
{
    if (!node.matrix.empty())
    {
        Matrix4 m{};
        std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
        return m;
    }
    // Missing parts take the glTF defaults: zero translation, the identity quaternion and unit
    // scale.
    const std::vector<double> t = node.translation.empty() ? std::vector<double>{0, 0, 0} : node.translation;
    const std::vector<double> q = node.rotation.empty() ? std::vector<double>{0, 0, 0, 1} : node.rotation;
    const std::vector<double> s = node.scale.empty() ? std::vector<double>{1, 1, 1} : node.scale;
    // Quaternion components in glTF order: x, y, z, w.
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // The rotation matrix is laid out column by column: r[0..2] is the image of the x axis.
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    // Scales each rotation column by its axis's scale and puts the translation in the last column,
    // giving T · R · S in column-major order.
    return {r[0] * s[0], r[1] * s[0], r[2] * s[0], 0, r[3] * s[1], r[4] * s[1], r[5] * s[1], 0,
            r[6] * s[2], r[7] * s[2], r[8] * s[2], 0, t[0], t[1], t[2], 1};
}
} // namespace exportcheck
