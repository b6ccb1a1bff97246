// Triangles of a generated hierarchy: its polygon objects, the host's spheres and its sweeps, one mesh per
// distinct shape.
#include "polygons.h"
#include "polygonmesh.h"
#include "polygontube.h"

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
            count += Int64(meshes[size_t(node.mesh)].triangles.size()) *
                     (node.multiInstance ? Int64(node.instances.size()) : 1);
    return count;
}

namespace
{
const Vector kDefaultMaterialColor(0.8, 0.8, 0.8);
// The sweep's start and end cap switches, as this host numbers them.
constexpr Int32 kSweepStartCap = 2999;
constexpr Int32 kSweepEndCap = 3000;

// ---- small vector and matrix helpers

constexpr Transform kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Transform Translation(const Vector& t)
{
    Transform m = kIdentity;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

Transform Multiply(const Transform& a, const Transform& b)
{
    Transform r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[size_t(col * 4 + row)] += a[size_t(k * 4 + row)] * b[size_t(col * 4 + k)];
    return r;
}

// Inverse of a placement whose axes are perpendicular to each other (a rotation with a scale along each axis)
// followed by a translation: each axis over its squared length becomes a row, and the translation is taken back
// through them. Exact enough that a sweep's children land where the host has them.
Transform PlacementInverse(const Transform& m)
{
    const Vector x(m[0], m[1], m[2]), y(m[4], m[5], m[6]), z(m[8], m[9], m[10]), t(m[12], m[13], m[14]);
    const Vector u = x * (1.0 / Dot(x, x)), v = y * (1.0 / Dot(y, y)), w = z * (1.0 / Dot(z, z));
    return {u.x, v.x, w.x, 0, u.y, v.y, w.y, 0, u.z, v.z, w.z, 0, -Dot(u, t), -Dot(v, t), -Dot(w, t), 1};
}

// The turn of such a placement taken back, without its scale or move.
Transform TurnInverse(const Transform& m)
{
    const Vector x = Direction(Vector(m[0], m[1], m[2])), y = Direction(Vector(m[4], m[5], m[6])),
                 z = Direction(Vector(m[8], m[9], m[10]));
    return {x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, 0, 0, 0, 1};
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

// A host matrix as a placement, and back.
Transform FromMatrix(const cinema::Matrix& m)
{
    const Vector& a = m.sqmat.v1;
    const Vector& b = m.sqmat.v2;
    const Vector& c = m.sqmat.v3;
    return {a.x, a.y, a.z, 0, b.x, b.y, b.z, 0, c.x, c.y, c.z, 0, m.off.x, m.off.y, m.off.z, 1};
}

cinema::Matrix ToMatrix(const Transform& t)
{
    return cinema::Matrix(Vector(t[12], t[13], t[14]), Vector(t[0], t[1], t[2]), Vector(t[4], t[5], t[6]),
                          Vector(t[8], t[9], t[10]));
}

// a after b, as host matrices.
cinema::Matrix Compose(const cinema::Matrix& a, const cinema::Matrix& b)
{
    return cinema::Matrix(a * b.off, a.sqmat * b.sqmat.v1, a.sqmat * b.sqmat.v2, a.sqmat * b.sqmat.v3);
}

// The inverse of a placement, or none when it has no inverse (an axis of no length, axes in one plane).
std::optional<cinema::Matrix> Inverse(const Transform& t)
{
    const cinema::Matrix m = ToMatrix(t);
    const Vector &a = m.sqmat.v1, &b = m.sqmat.v2, &c = m.sqmat.v3;
    const Float det = Dot(a, Cross(b, c));
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
        return std::nullopt;
    // The rows of the inverse are the cross products of the columns over the determinant.
    const Vector r1 = Cross(b, c) * (1.0 / det), r2 = Cross(c, a) * (1.0 / det),
                 r3 = Cross(a, b) * (1.0 / det);
    const cinema::Matrix turn(Vector(), Vector(r1.x, r2.x, r3.x), Vector(r1.y, r2.y, r3.y),
                              Vector(r1.z, r2.z, r3.z));
    return cinema::Matrix(-(turn * m.off), turn.sqmat.v1, turn.sqmat.v2, turn.sqmat.v3);
}

// Editor and render visibility, each passed from a parent to the children that leave it to their parent.
struct Shown
{
    bool editor = true, render = true;

    Shown Of(const BaseObject* op) const
    {
        const auto mode = [](Int32 own, bool inherited)
        { return own == MODE_ON || (own != MODE_OFF && inherited); };
        return {mode(op->GetEditorMode(), editor), mode(op->GetRenderMode(), render)};
    }
    // The stand-in draws one picture for both: an object hidden in either is not drawn.
    bool Both() const { return editor && render; }
};

class SceneBuilder
{
public:
    SceneBuilder(const BaseDocument* doc, MeshScene& scene) : _doc(doc), _scene(scene), _library(scene.meshes)
    {
    }

    // Adds op and, after it, its children. `undo` takes back the parent's geometry placement (a sweep's tube
    // frame), so every object stays at its own position in its parent's space. A stretch taken back after a
    // turn is no matrix that glTF accepts (translation, rotation, scale), so only the turn is taken back from
    // the object's axes (`undoTurn`): the splines under a sweep, which have no polygons, keep their place and
    // the stretch along the bond. `shown` is the editor and render visibility the parent passes on.
    void Add(const BaseObject* op, Int32 parent, const Transform& undo, const Transform& undoTurn,
             Shown shown)
    {
        shown = shown.Of(op);
        MeshNode node;
        node.name = std::string(host::TextOf(op->GetName()));
        node.type = op->GetType();
        node.parent = parent;
        Transform placement = kIdentity; // where the object's own geometry sits in its space
        const auto* instance = dynamic_cast<const InstanceObject*>(op);
        const BaseObject* reference = instance != nullptr ? instance->GetReferenceObject(_doc) : nullptr;
        const bool multi = instance != nullptr && instance->IsMultiInstance();
        if (!multi && shown.Both())
        {
            // A plain instance shows its reference once, where the instance object stands.
            const Shape shape = reference != nullptr ? ShapeOf(reference, true) : ShapeOf(op, false);
            node.mesh = shape.mesh;
            placement = shape.placement;
        }
        const Transform local = Multiply(Translation(op->GetRelPos()), placement);
        const Transform exact = Multiply(undo, local);
        node.matrix = Multiply(undoTurn, local);
        for (size_t i : {12, 13, 14})
            node.matrix[i] = exact[i];
        ResolveLook(reference != nullptr ? reference : op, _doc, node);
        const Transform world = parent >= 0 ? Multiply(_world[size_t(parent)], node.matrix) : node.matrix;
        if (multi && shown.Both() && reference != nullptr)
            AddInstances(*instance, *reference, world, node);

        const Int32 index = Int32(_scene.nodes.size());
        _scene.nodes.push_back(std::move(node));
        _world.push_back(world);
        const Transform childUndo = PlacementInverse(placement), childUndoTurn = TurnInverse(placement);
        for (const BaseObject* child = op->GetDown(); child != nullptr; child = child->GetNext())
            Add(child, index, childUndo, childUndoTurn, shown);
    }

private:
    // The mesh an object shows in its own space, with the placement of that mesh there.
    struct Shape
    {
        Int32 mesh = -1;
        Transform placement = kIdentity;
    };

    // A reference (remember) is asked for by every instance object that draws it, and found again.
    Shape ShapeOf(const BaseObject* op, bool remember)
    {
        if (auto known = remember ? _shapes.find(op) : _shapes.end(); known != _shapes.end())
            return known->second;
        Shape shape;
        if (const auto* polygons = dynamic_cast<const PolygonObject*>(op))
            shape.mesh = _library.Polygons(*polygons);
        else if (op->GetType() == Osphere)
            shape.mesh = SphereFor(op);
        else if (op->GetType() == Osweep)
            shape.mesh = SweepFor(op, shape.placement);
        if (remember)
            _shapes[op] = shape;
        return shape;
    }

    // The reference's mesh and look at the instance object's matrices. Global matrices are taken into the
    // node's space (world: the node's placement in the scene); a node whose placement cannot be undone shows
    // none of them.
    void AddInstances(const InstanceObject& instance, const BaseObject& reference, const Transform& world,
                      MeshNode& node)
    {
        const Shape shape = ShapeOf(&reference, true);
        node.multiInstance = true;
        node.mesh = shape.mesh;
        node.placement = shape.placement;
        const maxon::BaseArray<cinema::Matrix>* matrices = instance.GetInstanceMatrices();
        const maxon::BaseArray<maxon::Color64>* colors = instance.GetInstanceColors();
        if (colors != nullptr)
            node.instanceColors =
                std::span<const maxon::Color64>(colors->GetFirst(), size_t(colors->GetCount()));
        if (matrices == nullptr || matrices->IsEmpty())
            return;
        const std::span<const cinema::Matrix> given(matrices->GetFirst(), size_t(matrices->GetCount()));
        if (host::HasLocalInstanceMatrices(&instance))
        {
            node.instances = given;
            return;
        }
        const std::optional<cinema::Matrix> back = Inverse(world);
        if (!back)
            return;
        auto converted = std::make_shared<std::vector<cinema::Matrix>>();
        converted->reserve(given.size());
        for (const cinema::Matrix& m : given)
            converted->push_back(Compose(*back, m));
        node.instances = *converted;
        node.converted = std::move(converted);
    }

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
    Int32 SweepFor(const BaseObject* op, Transform& placement)
    {
        const BaseObject* profile = op->GetDown();
        const BaseObject* path = profile != nullptr ? profile->GetNext() : nullptr;
        const std::optional<Transform> tube = PlaceTube(path);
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
    std::vector<Transform> _world; // of each node added
    std::map<const BaseObject*, Shape> _shapes;
};
} // namespace

MeshScene BuildPolygons(const BaseObject* root, const BaseDocument* doc)
{
    MeshScene scene;
    if (root != nullptr)
        SceneBuilder(doc, scene).Add(root, -1, kIdentity, kIdentity, Shown());
    return scene;
}

Transform InstanceTransform(const MeshNode& node, size_t instance)
{
    const Transform m = FromMatrix(node.instances[instance]);
    return node.placement == kIdentity ? m : Multiply(m, node.placement);
}

Vector InstanceColor(const MeshNode& node, size_t instance)
{
    if (instance >= node.instanceColors.size() || !node.material.empty())
        return node.color;
    const maxon::Color64& c = node.instanceColors[instance];
    return Vector(c.r, c.g, c.b);
}
} // namespace host
