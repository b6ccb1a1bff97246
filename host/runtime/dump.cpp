// The scene dump: any object hierarchy as JSON, built as nlohmann-json values and written in the dump's
// layout.
#include "dump.h"

#include "host.h"
#include "nodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace cinema;

namespace host
{
namespace
{
Json Vec(const Vector& v)
{
    return Json::array({v.x, v.y, v.z});
}

Json Value(const GeData& d, const BaseDocument* doc);

Json Container(const BaseContainer& bc, const BaseDocument* doc)
{
    Json out = Json::object();
    for (Int32 i = 0; i < bc.GetCount(); ++i)
        out[std::to_string(bc.GetIndexId(i))] = Value(bc.GetIndexData(i), doc);
    return out;
}

Json Name(const BaseList2D* node)
{
    return std::string(host::TextOf(node->GetName()));
}

Json Value(const GeData& d, const BaseDocument* doc)
{
    switch (d.GetType())
    {
        case DA_LONG:
            return d.GetInt32();
        case DTYPE_BOOL:
            return d.GetBool();
        case DA_REAL:
            return d.GetFloat();
        case DA_VECTOR:
            return Vec(d.GetVector());
        case DA_STRING:
            return std::string(host::TextOf(d.GetString()));
        case DA_FILENAME:
            return std::string(host::TextOf(d.GetFilename().GetString()));
        case DA_ALIASLINK:
        {
            BaseList2D* node = ResolveLink(host::LinkMarker(d), doc);
            return node != nullptr ? Name(node) : Json();
        }
        case DA_CONTAINER:
            return Container(*d.GetContainer(), doc);
        default:
            return nullptr;
    }
}

Json Tag(const BaseTag* tag, const BaseDocument* doc)
{
    Json out = {{"type", tag->GetType()}};
    if (auto* tex = dynamic_cast<const TextureTag*>(tag))
    {
        BaseMaterial* mat = MaterialOf(tex, doc);
        out["material"] = mat != nullptr ? Name(mat) : Json();
    }
    if (tag->GetDataInstance()->GetCount() > 0)
        out["params"] = Container(tag->GetData(), doc);
    return out;
}

void AddSplineData(const SplineObject& spline, Json& out)
{
    Json& points = out["points"] = Json::array();
    const Vector* p = spline.GetPointR();
    for (Int32 i = 0; p != nullptr && i < spline.GetPointCount(); ++i)
        points.push_back(Vec(p[i]));
    if (const Tangent* t = spline.GetTangentR())
    {
        Json& tangents = out["tangents"] = Json::array();
        for (Int32 i = 0; i < spline.GetPointCount(); ++i)
            tangents.push_back(Json::array({Vec(t[i].vl), Vec(t[i].vr)}));
    }
}

// A polygon object in brief: its counts and the bounding box of its points in its own space (zero when it has
// none); every point would make a dump of a large molecule many megabytes long.
void AddMeshSummary(const PolygonObject& polygons, Json& out)
{
    const Vector* p = polygons.GetPointR();
    const Int32 count = p != nullptr ? polygons.GetPointCount() : 0;
    Vector lo = count > 0 ? p[0] : Vector(), hi = lo;
    for (Int32 i = 1; i < count; ++i)
    {
        lo = Vector(std::min(lo.x, p[i].x), std::min(lo.y, p[i].y), std::min(lo.z, p[i].z));
        hi = Vector(std::max(hi.x, p[i].x), std::max(hi.y, p[i].y), std::max(hi.z, p[i].z));
    }
    out["mesh"] = {{"points", polygons.GetPointCount()},
                   {"polygons", polygons.GetPolygonCount()},
                   {"min", Vec(lo)},
                   {"max", Vec(hi)}};
}

// A multi-instance object in brief: its reference, how many instances and colours it holds, and the bounding box
// of the instances' positions (zero when it has none), not every matrix.
void AddInstanceSummary(const InstanceObject& instance, const BaseDocument* doc, Json& out)
{
    const maxon::BaseArray<Matrix>* matrices = instance.GetInstanceMatrices();
    const maxon::BaseArray<maxon::Color64>* colors = instance.GetInstanceColors();
    const Int count = matrices != nullptr ? matrices->GetCount() : 0;
    Vector lo = count > 0 ? (*matrices)[0].off : Vector(), hi = lo;
    for (Int i = 1; i < count; ++i)
    {
        const Vector& p = (*matrices)[i].off;
        lo = Vector(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const BaseObject* reference = instance.GetReferenceObject(doc);
    out["instances"] = {{"mode", instance.GetDataInstance()->GetInt32(INSTANCEOBJECT_RENDERINSTANCE_MODE)},
                        {"reference", reference != nullptr
                                          ? Json{{"name", Name(reference)}, {"type", reference->GetType()}}
                                          : Json()},
                        {"matrices", host::HasLocalInstanceMatrices(&instance) ? "local" : "global"},
                        {"count", count},
                        {"colors", colors != nullptr ? colors->GetCount() : 0},
                        {"min", Vec(lo)},
                        {"max", Vec(hi)}};
}

// Floats in their shortest round-trip form. nlohmann-json's Grisu2 sometimes gives one digit more than needed
// (6693.0999999999995 for 6693.099999999999), so floats go through std::to_chars, which always finds the
// shortest.
std::string FloatText(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, ec == std::errc() ? end : buf);
    // Floats keep a fraction or exponent, so they read back as floats.
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// A number, string, boolean or null; nlohmann-json escapes the strings.
std::string Scalar(const Json& v)
{
    if (v.is_number_float())
        return FloatText(v.get<double>());
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text of one value; nlohmann-json writes the numbers and strings, this only lays out the containers.
void Write(const Json& v, int indent, int level, std::string& out);

bool IsHierarchyObject(const Json& v)
{
    return v.is_object() && v.contains("children");
}

void WriteHierarchyObject(const Json& v, int indent, int level, std::string& out)
{
    const std::string nl = indent > 0 ? "\n" : "";
    const std::string in = nl + std::string(size_t(indent * (level + 1)), ' ');
    out += "{";
    bool first = true;
    for (const auto& [key, value] : v.items())
    {
        out += (first ? "" : ",") + in + Scalar(key) + ": ";
        first = false;
        if (key != "children")
        {
            Write(value, indent, level, out);
            continue;
        }
        // Children one per line, two levels in.
        out += "[";
        for (size_t i = 0; i < value.size(); ++i)
        {
            out += (i > 0 ? "," : "") + nl + std::string(size_t(indent * (level + 2)), ' ');
            Write(value[i], indent, level + 2, out);
        }
        if (!value.empty())
            out += in;
        out += "]";
    }
    out += nl + std::string(size_t(indent * level), ' ') + "}";
}

void Write(const Json& v, int indent, int level, std::string& out)
{
    if (IsHierarchyObject(v))
        WriteHierarchyObject(v, indent, level, out);
    else if (v.is_object())
    {
        out += "{";
        for (auto it = v.begin(); it != v.end(); ++it)
        {
            out += (it != v.begin() ? ", " : "") + Scalar(it.key()) + ": ";
            Write(it.value(), indent, level, out);
        }
        out += "}";
    }
    else if (v.is_array())
    {
        out += "[";
        for (auto it = v.begin(); it != v.end(); ++it)
        {
            out += it != v.begin() ? ", " : "";
            Write(*it, indent, level, out);
        }
        out += "]";
    }
    else
        out += Scalar(v);
}
} // namespace

Json ObjectJson(const BaseObject* op, const BaseDocument* doc)
{
    if (op == nullptr)
        return nullptr;
    Json out = {{"type", op->GetType()}, {"name", Name(op)}, {"position", Vec(op->GetRelPos())}};
    if (host::HasColorProperties(op))
    {
        ObjectColorProperties c;
        op->GetColorProperties(&c);
        out["color"] = {{"rgb", Vec(c.color)}, {"mode", c.usecolor}, {"xray", c.xray}};
    }
    // Visibility only where it was set, as the stand-in's own objects and the module's leave it as their parents.
    if (op->GetEditorMode() != MODE_UNDEF || op->GetRenderMode() != MODE_UNDEF)
        out["visibility"] = {{"editor", op->GetEditorMode()}, {"render", op->GetRenderMode()}};
    out["params"] = Container(op->GetData(), doc);
    Json& tags = out["tags"] = Json::array();
    for (const BaseTag* tag = op->GetFirstTag(); tag != nullptr; tag = tag->GetNext())
        tags.push_back(Tag(tag, doc));
    if (auto* spline = dynamic_cast<const SplineObject*>(op))
        AddSplineData(*spline, out);
    else if (auto* polygons = dynamic_cast<const PolygonObject*>(op))
        AddMeshSummary(*polygons, out);
    else if (auto* instance = dynamic_cast<const InstanceObject*>(op))
        AddInstanceSummary(*instance, doc, out);
    Json& children = out["children"] = Json::array();
    for (const BaseObject* child = op->GetDown(); child != nullptr; child = child->GetNext())
        children.push_back(ObjectJson(child, doc));
    return out;
}

std::string WriteJson(const Json& value, int indent)
{
    std::string out;
    Write(value, indent, 0, out);
    return out;
}

std::string DumpObject(const BaseObject* op, const BaseDocument* doc, int indent)
{
    return WriteJson(ObjectJson(op, doc), indent);
}
} // namespace host
