// The scene dump: any object hierarchy as JSON.
#include "host.h"
#include "nodes.h"

#include <charconv>
#include <cmath>
#include <string>

namespace host
{
std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s)
    {
        switch (c)
        {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                }
                else
                    out += char(c);
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v)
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

namespace
{
std::string Vec(const Vector& v)
{
    return "[" + JsonNumber(v.x) + ", " + JsonNumber(v.y) + ", " + JsonNumber(v.z) + "]";
}

std::string Value(const GeData& d, const BaseDocument* doc);

std::string Container(const BaseContainer& bc, const BaseDocument* doc)
{
    std::string out = "{";
    for (Int32 i = 0; i < bc.GetCount(); ++i)
    {
        if (i > 0)
            out += ", ";
        out += "\"" + std::to_string(bc.GetIndexId(i)) + "\": " + Value(bc.GetIndexData(i), doc);
    }
    return out + "}";
}

std::string Value(const GeData& d, const BaseDocument* doc)
{
    switch (d.GetType())
    {
        case DA_LONG:
            return std::to_string(d.GetInt32());
        case DA_BOOL:
            return d.GetBool() ? "true" : "false";
        case DA_REAL:
            return JsonNumber(d.GetFloat());
        case DA_VECTOR:
            return Vec(d.GetVector());
        case DA_STRING:
            return JsonString(std::string(d.GetString().View()));
        case DA_FILENAME:
            return JsonString(std::string(d.GetFilename().GetString().View()));
        case DA_ALIASLINK:
        {
            BaseList2D* node = ResolveLink(d.GetLinkMarker(), doc);
            if (node == nullptr)
                return "null";
            return JsonString(std::string(node->GetName().View()));
        }
        case DA_CONTAINER:
            return Container(*d.GetContainer(), doc);
        default:
            return "null";
    }
}

void Dump(const BaseObject* op, const BaseDocument* doc, int indent, int level, std::string& out)
{
    const std::string pad(size_t(indent * level), ' ');
    const std::string in(size_t(indent * (level + 1)), ' ');
    const char* nl = indent > 0 ? "\n" : "";
    out += "{";
    out += nl + in + "\"type\": " + std::to_string(op->GetType());
    out += "," + std::string(nl) + in + "\"name\": " + JsonString(std::string(op->GetName().View()));
    out += "," + std::string(nl) + in + "\"position\": " + Vec(op->GetRelPos());
    if (op->HasColorProperties())
    {
        ObjectColorProperties c;
        op->GetColorProperties(&c);
        out += "," + std::string(nl) + in + "\"color\": {\"rgb\": " + Vec(c.color) +
               ", \"mode\": " + std::to_string(c.usecolor) + ", \"xray\": " + (c.xray ? "true" : "false") + "}";
    }
    out += "," + std::string(nl) + in + "\"params\": " + Container(op->GetData(), doc);
    out += "," + std::string(nl) + in + "\"tags\": [";
    for (BaseTag* tag = op->GetFirstTag(); tag != nullptr; tag = tag->GetNext())
    {
        if (tag != op->GetFirstTag())
            out += ", ";
        out += "{\"type\": " + std::to_string(tag->GetType());
        if (auto* tex = dynamic_cast<TextureTag*>(tag))
        {
            BaseMaterial* mat = tex->GetMaterial(doc);
            out += ", \"material\": " + (mat != nullptr ? JsonString(std::string(mat->GetName().View())) : "null");
        }
        if (tag->GetDataInstance()->GetCount() > 0)
            out += ", \"params\": " + Container(tag->GetData(), doc);
        out += "}";
    }
    out += "]";
    if (auto* spline = dynamic_cast<const SplineObject*>(op))
    {
        out += "," + std::string(nl) + in + "\"points\": [";
        const Vector* p = spline->GetPointR();
        for (Int32 i = 0; p != nullptr && i < spline->GetPointCount(); ++i)
            out += (i > 0 ? ", " : "") + Vec(p[i]);
        out += "]";
        if (const Tangent* t = spline->GetTangentR())
        {
            out += "," + std::string(nl) + in + "\"tangents\": [";
            for (Int32 i = 0; i < spline->GetPointCount(); ++i)
                out += (i > 0 ? ", [" : "[") + Vec(t[i].vl) + ", " + Vec(t[i].vr) + "]";
            out += "]";
        }
    }
    out += "," + std::string(nl) + in + "\"children\": [";
    for (const BaseObject* child = op->GetDown(); child != nullptr; child = child->GetNext())
    {
        out += nl + std::string(size_t(indent * (level + 2)), ' ');
        Dump(child, doc, indent, level + 2, out);
        if (child->GetNext() != nullptr)
            out += ",";
    }
    if (op->GetDown() != nullptr)
        out += nl + in;
    out += "]" + std::string(nl) + pad + "}";
}
} // namespace

std::string DumpObject(const BaseObject* op, const BaseDocument* doc, int indent)
{
    if (op == nullptr)
        return "null";
    std::string out;
    Dump(op, doc, indent, 0, out);
    return out;
}
} // namespace host
