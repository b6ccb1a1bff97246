// Triangles of a generated hierarchy: its polygon objects, the host's spheres and its sweeps, one mesh per
// distinct shape.
#include "polygons.h"
#include "polygonmesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace host
{
Int64 MeshScene::TriangleCount() const
{
    Int64 count = 0;
    for (const MeshNode& node : nodes)
        if (node.mesh >= 0 && size_t(node.mesh) < meshes.size())
            count += Int64(meshes[size_t(node.mesh)].triangles.size());
    return count;
}

namespace
{
constexpr Int32 kDefaultSplineSub = 8;
// The sweep's start and end cap switches, as this host numbers them.
constexpr Int32 kSweepStartCap = 2999;
constexpr Int32 kSweepEndCap = 3000;
constexpr Int32 kMaxSplineSub = 64;
const Vector kDefaultMaterialColor(0.8, 0.8, 0.8);

// ---- small vector and matrix helpers

bool IsFinite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

using Matrix = std::array<double, 16>; // column-major, as MeshNode::matrix
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Translation(const Vector& t)
{
    Matrix m = kIdentity;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// Axes as columns, then the origin.
Matrix Frame(const Vector& x, const Vector& y, const Vector& z, const Vector& origin)
{
    return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
}

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[size_t(col * 4 + row)] += a[size_t(k * 4 + row)] * b[size_t(col * 4 + k)];
    return r;
}

// Inverse of a placement whose axes are perpendicular to each other (a rotation with a scale along each axis)
// followed by a translation: each axis over its squared length becomes a row, and the translation is taken back
// through them. Exact enough that a sweep's children land where the host has them.
Matrix PlacementInverse(const Matrix& m)
{
    const Vector x(m[0], m[1], m[2]), y(m[4], m[5], m[6]), z(m[8], m[9], m[10]), t(m[12], m[13], m[14]);
    const Vector u = x * (1.0 / Dot(x, x)), v = y * (1.0 / Dot(y, y)), w = z * (1.0 / Dot(z, z));
    return {u.x, v.x, w.x, 0, u.y, v.y, w.y, 0, u.z, v.z, w.z, 0, -Dot(u, t), -Dot(v, t), -Dot(w, t), 1};
}

// The turn of such a placement taken back, without its scale or move.
Matrix TurnInverse(const Matrix& m)
{
    const Vector x = Direction(Vector(m[0], m[1], m[2])), y = Direction(Vector(m[4], m[5], m[6])),
                 z = Direction(Vector(m[8], m[9], m[10]));
    return {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1};
}

// ---- sweeps

// A profile as the host samples it, flat in its XY plane (Z is not used).
struct Outline
{
    std::vector<Vector> points;
    bool closed = false;
};

Vector Bezier(const Vector& p0, const Vector& p1, const Vector& p2, const Vector& p3, Float t)
{
    const Float u = 1.0 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Each segment is cut into SUB + 1 equal steps of its parameter (uniform interpolation); a Bezier segment
// runs from point i over p_i + vr_i and p_i+1 + vl_i+1 to point i+1. Other spline types give straight
// segments. No outline when there are no points, values are not finite, or fewer distinct points than a
// shape needs.
std::optional<Outline> SampleProfile(const BaseObject* op)
{
    const auto* spline = dynamic_cast<const SplineObject*>(op);
    if (spline == nullptr || spline->GetPointR() == nullptr || spline->GetPointCount() < 2)
        return std::nullopt;
    const Vector* points = spline->GetPointR();
    const Int32 count = spline->GetPointCount();
    const Tangent* tangents = spline->GetInterpolationType() == SPLINETYPE::BEZIER ? spline->GetTangentR() : nullptr;
    const BaseContainer* bc = spline->GetDataInstance();

    Outline outline;
    outline.closed = bc->GetBool(SPLINEOBJECT_CLOSED);
    const Int32 interpolation = bc->GetInt32(SPLINEOBJECT_INTERPOLATION, SPLINEOBJECT_INTERPOLATION_UNIFORM);
    const Int32 sub = std::clamp(bc->GetInt32(SPLINEOBJECT_SUB, kDefaultSplineSub), 0, kMaxSplineSub);
    const Int32 steps = interpolation == SPLINEOBJECT_INTERPOLATION_NONE ? 1 : sub + 1;
    const Int32 segments = outline.closed ? count : count - 1;
    auto flat = [](const Vector& v) { return Vector(v.x, v.y, 0.0); };
    for (Int32 s = 0; s < segments; ++s)
    {
        const Int32 e = (s + 1) % count;
        const Vector& p0 = points[s];
        const Vector& p3 = points[e];
        const Vector p1 = tangents != nullptr ? p0 + tangents[s].vr : p0;
        const Vector p2 = tangents != nullptr ? p3 + tangents[e].vl : p3;
        for (Int32 k = 0; k < steps; ++k)
            outline.points.push_back(flat(Bezier(p0, p1, p2, p3, Float(k) / steps)));
    }
    if (!outline.closed)
        outline.points.push_back(flat(points[count - 1]));

    // Beyond float range the exported points would be infinite; the checks also catch NaN.
    for (const Vector& p : outline.points)
        if (!FitsFloat(p.x) || !FitsFloat(p.y))
            return std::nullopt;
    // Repeated points would give edges without a direction.
    outline.points.erase(std::unique(outline.points.begin(), outline.points.end()), outline.points.end());
    while (outline.closed && outline.points.size() > 1 && outline.points.back() == outline.points.front())
        outline.points.pop_back();
    if (outline.points.size() < (outline.closed ? 3u : 2u))
        return std::nullopt;
    return outline;
}

// Twice the signed area: positive when the outline runs counter-clockwise seen from +Z.
Float SignedArea(const std::vector<Vector>& points)
{
    Float area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Smooth normals: perpendicular to the mean of the edge directions on either side of each point, pointing out
// of the outline (orientation +1 for counter-clockwise outlines, -1 otherwise).
std::vector<Vector> OutlineNormals(const Outline& outline, Float orientation)
{
    const std::vector<Vector>& p = outline.points;
    const size_t n = p.size();
    std::vector<Vector> normals(n);
    for (size_t i = 0; i < n; ++i)
    {
        const bool hasIn = outline.closed || i > 0;
        const bool hasOut = outline.closed || i + 1 < n;
        const Vector in = hasIn ? Direction(p[i] - p[(i + n - 1) % n]) : Vector();
        const Vector out = hasOut ? Direction(p[(i + 1) % n] - p[i]) : Vector();
        Vector along = in + out;
        if (along.GetLength() < 1e-6) // a cusp: the outline turns straight back
            along = hasIn ? in : out;
        const Vector d = Direction(along);
        normals[i] = Vector(d.y, -d.x, 0.0) * orientation;
    }
    return normals;
}

// A flat cap at height z facing +Z (facing 1) or -Z (facing -1): a fan from the centroid, which is right for
// the convex outlines of bond profiles.
void AddCap(Mesh& mesh, const Outline& outline, Float z, Float facing, bool counterClockwise)
{
    const std::vector<Vector>& p = outline.points;
    Vector centre;
    for (const Vector& v : p)
        centre += v;
    centre = centre * (1.0 / Float(p.size()));
    const Vector normal(0.0, 0.0, facing);
    const Int32 base = Int32(mesh.points.size());
    mesh.points.push_back(Vector(centre.x, centre.y, z));
    mesh.normals.push_back(normal);
    for (const Vector& v : p)
    {
        mesh.points.push_back(Vector(v.x, v.y, z));
        mesh.normals.push_back(normal);
    }
    // Seen from the side the cap faces, its triangles must run counter-clockwise.
    const bool forward = (facing > 0) == counterClockwise;
    const Int32 n = Int32(p.size());
    for (Int32 i = 0; i < n; ++i)
    {
        const Int32 a = base + 1 + i;
        const Int32 b = base + 1 + (i + 1) % n;
        if (forward)
            mesh.triangles.push_back({base, a, b});
        else
            mesh.triangles.push_back({base, b, a});
    }
}

// The outline moved from z = 0 to z = 1: a ring at each end, the tube between them, and the caps asked for.
// Its placement stretches it to the path's length, so every bond of one profile shares it.
Mesh TubeMesh(const Outline& outline, bool startCap, bool endCap)
{
    const std::vector<Vector>& p = outline.points;
    const Int32 n = Int32(p.size());
    const Float area = SignedArea(p);
    const bool counterClockwise = !(area < 0.0);
    const std::vector<Vector> normals = OutlineNormals(outline, counterClockwise ? 1.0 : -1.0);

    Mesh mesh;
    for (Float z : {0.0, 1.0})
        for (Int32 i = 0; i < n; ++i)
        {
            mesh.points.push_back(Vector(p[size_t(i)].x, p[size_t(i)].y, z));
            mesh.normals.push_back(normals[size_t(i)]);
        }
    const Int32 sides = outline.closed ? n : n - 1;
    for (Int32 i = 0; i < sides; ++i)
    {
        const Int32 a = i, b = (i + 1) % n, a1 = a + n, b1 = b + n;
        if (counterClockwise)
        {
            mesh.triangles.push_back({a, b, b1});
            mesh.triangles.push_back({a, b1, a1});
        }
        else
        {
            mesh.triangles.push_back({a, b1, b});
            mesh.triangles.push_back({a, a1, b1});
        }
    }
    // An open outline, or one that encloses nothing, has no face to close the ends with.
    if (outline.closed && area != 0.0)
    {
        if (startCap)
            AddCap(mesh, outline, 0.0, -1.0, counterClockwise);
        if (endCap)
            AddCap(mesh, outline, 1.0, 1.0, counterClockwise);
    }
    return mesh;
}

// Where a sweep lays its tube: from the path's first point to its last (the module's paths are straight
// two-point lines), as a frame whose +Z runs along the path and is as long as the path. None for a missing or
// zero-length path.
std::optional<Matrix> PlaceTube(const BaseObject* op)
{
    const auto* path = dynamic_cast<const SplineObject*>(op);
    if (path == nullptr || path->GetPointR() == nullptr || path->GetPointCount() < 2)
        return std::nullopt;
    const Vector start = path->GetRelPos() + path->GetPointR()[0];
    const Vector end = path->GetRelPos() + path->GetPointR()[path->GetPointCount() - 1];
    const Float length = (end - start).GetLength();
    if (!(length > 0.0) || !FitsFloat(length) || !IsFinite(start))
        return std::nullopt;
    const Vector z = Direction(end - start);
    // Any axis across the path will do for a round profile; this one is stable and never parallel to z.
    const Vector up = std::fabs(z.y) < 0.9 ? Vector(0, 1, 0) : Vector(1, 0, 0);
    const Vector x = Direction(Cross(up, z));
    const Vector y = Cross(z, x);
    return Frame(x, y, z * length, start);
}

// ---- shared meshes

// Hands out one mesh per distinct shape: polygon objects of equal geometry and equal tubes (outline, caps)
// share it.
class MeshLibrary
{
public:
    explicit MeshLibrary(std::vector<Mesh>& meshes) : _meshes(meshes), _polygons(meshes) {}

    Int32 Polygons(const PolygonObject& op) { return _polygons.MeshOf(op); }

    Int32 Tube(const Outline& outline, bool startCap, bool endCap)
    {
        // Keyed by the sampled outline: it follows from the profile's points, tangents and subdivision.
        std::vector<Float> key{Float(startCap), Float(endCap), Float(outline.closed)};
        for (const Vector& p : outline.points)
        {
            key.push_back(p.x);
            key.push_back(p.y);
        }
        if (auto it = _tubes.find(key); it != _tubes.end())
            return it->second;
        return _tubes[key] = Add(TubeMesh(outline, startCap, endCap));
    }

private:
    Int32 Add(Mesh mesh)
    {
        if (mesh.triangles.empty())
            return -1;
        _meshes.push_back(std::move(mesh));
        return Int32(_meshes.size()) - 1;
    }

    std::vector<Mesh>& _meshes;
    PolygonMeshes _polygons;
    std::map<std::vector<Float>, Int32> _tubes;
};

// The colour the object shows: a linked material's, else its display colour.
void ResolveLook(const BaseObject* op, const BaseDocument* doc, MeshNode& node)
{
    if (host::HasColorProperties(op))
    {
        ObjectColorProperties props;
        op->GetColorProperties(&props);
        if (props.usecolor != ID_BASEOBJECT_USECOLOR_OFF)
            node.color = props.color;
        node.xray = props.xray; // X-ray is a display setting of the object, material or not
    }
    // Texture tags stack from left to right, so the last one with a material is the one seen.
    const BaseMaterial* material = nullptr;
    for (const BaseTag* tag = op->GetFirstTag(); tag != nullptr; tag = tag->GetNext())
        if (const auto* texture = dynamic_cast<const TextureTag*>(tag))
            if (const BaseMaterial* linked = host::MaterialOf(texture, doc))
                material = linked;
    if (material != nullptr)
    {
        node.color = material->GetDataInstance()->GetVector(MATERIAL_COLOR_COLOR, kDefaultMaterialColor);
        node.material = std::string(host::TextOf(material->GetName()));
    }
}

class SceneBuilder
{
public:
    SceneBuilder(const BaseDocument* doc, MeshScene& scene)
        : _doc(doc), _scene(scene), _library(scene.meshes)
    {
    }

    // Adds op and, after it, its children. `undo` takes back the parent's geometry placement (a sweep's tube
    // frame), so every object stays at its own position in its parent's space. A stretch taken back after a
    // turn is no matrix that glTF accepts (translation, rotation, scale), so only the turn is taken back from
    // the object's axes (`undoTurn`): the splines under a sweep, which have no polygons, keep their place and
    // the stretch along the bond.
    void Add(const BaseObject* op, Int32 parent, const Matrix& undo, const Matrix& undoTurn)
    {
        MeshNode node;
        node.name = std::string(host::TextOf(op->GetName()));
        node.type = op->GetType();
        node.parent = parent;
        Matrix placement = kIdentity; // where the object's own geometry sits in its space
        if (const auto* polygons = dynamic_cast<const PolygonObject*>(op))
            node.mesh = _library.Polygons(*polygons);
        else if (op->GetType() == Osphere)
            node.mesh = SphereFor(op);
        else if (op->GetType() == Osweep)
            node.mesh = SweepFor(op, placement);
        const Matrix local = Multiply(Translation(op->GetRelPos()), placement);
        const Matrix exact = Multiply(undo, local);
        node.matrix = Multiply(undoTurn, local);
        for (size_t i : {12, 13, 14})
            node.matrix[i] = exact[i];
        ResolveLook(op, _doc, node);

        const Int32 index = Int32(_scene.nodes.size());
        _scene.nodes.push_back(std::move(node));
        const Matrix childUndo = PlacementInverse(placement), childUndoTurn = TurnInverse(placement);
        for (const BaseObject* child = op->GetDown(); child != nullptr; child = child->GetNext())
            Add(child, index, childUndo, childUndoTurn);
    }

private:
    // A parametric sphere shows the polygons the host makes of it.
    Int32 SphereFor(const BaseObject* op)
    {
        BaseObject* made = GeneratePrimitive(_doc, Osphere, *op->GetDataInstance(), 1.0, false, nullptr);
        auto* polygons = dynamic_cast<PolygonObject*>(made);
        const Int32 mesh = polygons != nullptr ? _library.Polygons(*polygons) : -1;
        BaseObject::Free(made);
        return mesh;
    }

    // The profile (first child) moved along the path (second child). The tube is built along +Z from the
    // origin with length 1 so bonds of equal profile share it; `placement` receives the frame that lays it on
    // the path and stretches it to the path's length.
    Int32 SweepFor(const BaseObject* op, Matrix& placement)
    {
        const BaseObject* profile = op->GetDown();
        const BaseObject* path = profile != nullptr ? profile->GetNext() : nullptr;
        const std::optional<Matrix> tube = PlaceTube(path);
        if (!tube)
            return -1;
        placement = *tube;
        const std::optional<Outline> outline = SampleProfile(profile);
        if (!outline)
            return -1;
        // The host's sweeps close both ends unless told otherwise.
        const BaseContainer* bc = op->GetDataInstance();
        return _library.Tube(*outline, bc->GetInt32(kSweepStartCap, 1) != 0,
                             bc->GetInt32(kSweepEndCap, 1) != 0);
    }

    const BaseDocument* _doc;
    MeshScene& _scene;
    MeshLibrary _library;
};
} // namespace

MeshScene BuildPolygons(const BaseObject* root, const BaseDocument* doc)
{
    MeshScene scene;
    if (root != nullptr)
        SceneBuilder(doc, scene).Add(root, -1, kIdentity, kIdentity);
    return scene;
}
} // namespace host
