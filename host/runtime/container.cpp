// Parameter values and containers.
#include "c4d.h"
#include "host.h"
#include "nodes.h"

using namespace cinema;

namespace cinema
{
// Each GeData owns its own deep copy of a container and deletes it in its destructor, so copies
// never share one.
GeData::GeData(const BaseContainer& v) : _type(DA_CONTAINER), _container(new BaseContainer(v)) {}

GeData::GeData(const GeData& other)
    : _type(other._type), _int(other._int), _float(other._float), _vector(other._vector), _string(other._string),
      _container(other._container != nullptr ? new BaseContainer(*other._container) : nullptr)
{
}

// Copy-and-swap: the copy is built first, so a failing allocation leaves this value unchanged, and
// the old container is deleted when the copy goes out of scope.
GeData& GeData::operator=(const GeData& other)
{
    if (this != &other)
    {
        GeData copy(other);
        std::swap(_type, copy._type);
        std::swap(_int, copy._int);
        std::swap(_float, copy._float);
        std::swap(_vector, copy._vector);
        std::swap(_string, copy._string);
        std::swap(_container, copy._container);
    }
    return *this;
}

GeData::~GeData()
{
    delete _container;
}

// A link holds the node's marker, not its pointer; null becomes 0.
GeData::GeData(BaseList2D* bl) : _type(DA_ALIASLINK), _int(bl != nullptr ? HostNodeAccess::Marker(bl) : 0) {}

// A bool gives 0 or 1. A float is truncated toward zero and saturated: 2.7 gives 2, 3e9 gives
// 2147483647, -3e9 gives -2147483648, and NaN, the one value failing the first test without being
// low, gives 0. Any other type gives 0.
Int32 GeData::GetInt32() const
{
    switch (_type)
    {
        case DA_LONG:
        case DTYPE_BOOL:
            return Int32(_int);
        case DA_REAL:
            // Saturate: a float far outside the Int32 range must not be undefined behaviour.
            if (!(_float > -2147483648.0))
                return _float != _float ? 0 : -2147483647 - 1;
            if (_float >= 2147483647.0)
                return 2147483647;
            return Int32(_float);
        default:
            return 0;
    }
}

Float GeData::GetFloat() const
{
    switch (_type)
    {
        case DA_REAL:
            return _float;
        case DA_LONG:
        case DTYPE_BOOL:
            return Float(_int);
        default:
            return 0.0;
    }
}

// Values of different types are never equal, so an Int32 1 differs from a Float 1.0 and from a
// bool true. Containers compare entry by entry in order, so the same ids stored in another order
// compare unequal. Types not listed here compare unequal.
Bool GeData::operator==(const GeData& o) const
{
    if (_type != o._type)
        return false;
    switch (_type)
    {
        case DA_NIL:
            return true;
        case DA_LONG:
        case DTYPE_BOOL:
        case DA_ALIASLINK:
            return _int == o._int;
        case DA_REAL:
            return _float == o._float;
        case DA_VECTOR:
            return _vector == o._vector;
        case DA_STRING:
        case DA_FILENAME:
            return _string == o._string;
        case DA_CONTAINER:
        {
            const BaseContainer& a = *_container;
            const BaseContainer& b = *o._container;
            if (a.GetCount() != b.GetCount())
                return false;
            for (Int32 i = 0; i < a.GetCount(); ++i)
                if (a.GetIndexId(i) != b.GetIndexId(i) || !(a.GetIndexData(i) == b.GetIndexData(i)))
                    return false;
            return true;
        }
        default:
            return false;
    }
}

// Linear search; the first entry with the id wins.
const GeData* BaseContainer::GetDataPointer(Int32 id) const
{
    for (const auto& entry : _entries)
        if (entry.first == id)
            return &entry.second;
    return nullptr;
}

GeData BaseContainer::GetData(Int32 id) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr ? *d : GeData();
}

// The dirty count rises on every call, even when the value stored is the same; SetDataNoDirty is
// for writes that must not show as a change.
Bool BaseContainer::SetData(Int32 id, const GeData& value)
{
    ++_dirty;
    return SetDataNoDirty(id, value);
}

// An existing id is overwritten in place; a new id goes at the end of the entries.
Bool BaseContainer::SetDataNoDirty(Int32 id, const GeData& value)
{
    for (auto& entry : _entries)
        if (entry.first == id)
        {
            entry.second = value;
            return true;
        }
    _entries.emplace_back(id, value);
    return true;
}

// The dirty count rises only when an entry was actually removed.
Bool BaseContainer::RemoveData(Int32 id)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == id)
        {
            _entries.erase(it);
            ++_dirty;
            return true;
        }
    return false;
}

// A missing id gives def, but an entry of a non-numeric type gives 0 rather than def, as
// GeData::GetInt32 decides.
Int32 BaseContainer::GetInt32(Int32 id, Int32 def) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr ? d->GetInt32() : def;
}

Float BaseContainer::GetFloat(Int32 id, Float def) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr ? d->GetFloat() : def;
}

Bool BaseContainer::GetBool(Int32 id, Bool def) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr ? d->GetBool() : def;
}

// Unlike the numeric getters, an entry of another type falls back to def.
Vector BaseContainer::GetVector(Int32 id, const Vector& def) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr && d->GetType() == DA_VECTOR ? d->GetVector() : def;
}

String BaseContainer::GetString(Int32 id, const maxon::String& def) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr && d->GetType() == DA_STRING ? d->GetString() : def;
}

// A plain string entry is also accepted and read as a filename.
Filename BaseContainer::GetFilename(Int32 id, const Filename& def) const
{
    const GeData* d = GetDataPointer(id);
    if (d == nullptr)
        return def;
    if (d->GetType() == DA_STRING)
        return Filename(d->GetString());
    return d->GetType() == DA_FILENAME ? d->GetFilename() : def;
}

const BaseContainer* BaseContainer::GetContainerInstance(Int32 id) const
{
    const GeData* d = GetDataPointer(id);
    return d != nullptr ? d->GetContainer() : nullptr;
}

// A null link or a node that is not a BaseList2D is stored as marker 0. SetData is used, so
// setting a link counts as a change.
void BaseContainer::SetLink(Int32 id, const C4DAtomGoal* link)
{
    // Every node of this host that a link can reach is a BaseList2D.
    const BaseList2D* node = dynamic_cast<const BaseList2D*>(link);
    SetData(id, host::LinkData(node != nullptr ? HostNodeAccess::Marker(node) : 0));
}

void BaseContainer::SetBool(Int32 id, Bool v)
{
    SetData(id, host::BoolData(v));
}

BaseList2D* BaseContainer::GetLink(Int32 id, BaseDocument* doc, Int32 instanceof) const
{
    return const_cast<BaseList2D*>(GetLink(id, static_cast<const BaseDocument*>(doc), instanceof));
}

// The marker is resolved in doc. An instanceOf of 0 accepts any node; otherwise a node of another
// type gives nullptr, as if the link were empty.
const BaseList2D* BaseContainer::GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf) const
{
    const GeData* d = GetDataPointer(id);
    BaseList2D* node = d != nullptr ? host::ResolveLink(host::LinkMarker(*d), doc) : nullptr;
    if (node == nullptr)
        return nullptr;
    if (instanceOf != 0 && !host::IsInstanceOf(node, instanceOf))
        return nullptr;
    return node;
}

// The host's side of a value.
class HostDataAccess
{
public:
    // Makes a bool with its own type rather than DA_LONG, so operator== and the dump tell it apart
    // from an integer.
    static GeData Bool(maxon::Bool v)
    {
        GeData d;
        d._type = DTYPE_BOOL;
        d._int = v ? 1 : 0;
        return d;
    }
    static GeData Link(Int64 marker)
    {
        GeData d;
        d._type = DA_ALIASLINK;
        d._int = marker;
        return d;
    }
    // Any value that is not a link reads as marker 0.
    static Int64 Marker(const GeData& d) { return d._type == DA_ALIASLINK ? d._int : 0; }
};
} // namespace cinema

namespace host
{
GeData BoolData(Bool v)
{
    return cinema::HostDataAccess::Bool(v);
}

GeData LinkData(Int64 marker)
{
    return cinema::HostDataAccess::Link(marker);
}

Int64 LinkMarker(const GeData& d)
{
    return cinema::HostDataAccess::Marker(d);
}
} // namespace host
