// Parameter values, parameter containers and description ids.
#pragma once

#include "c4d_string.h"

#include <vector>

namespace cinema
{
class BaseList2D;
class BaseDocument;
class BaseContainer;

// Data type ids, as descriptions and containers name them.
enum : Int32
{
    DA_NIL = 0,
    DTYPE_NONE = 0,
    DTYPE_GROUP = 1,
    DTYPE_BUTTON = 2,
    DTYPE_COLOR = 3,
    DTYPE_LONG = 15,
    DA_LONG = 15,
    DTYPE_REAL = 19,
    DA_REAL = 19,
    DTYPE_VECTOR = 23,
    DA_VECTOR = 23,
    DTYPE_STRING = 130,
    DA_STRING = 130,
    DTYPE_FILENAME = 131,
    DA_FILENAME = 131,
    DTYPE_BASELISTLINK = 133,
    DA_ALIASLINK = 133,
    DA_CONTAINER = 134,
    DTYPE_SEPARATOR = 14,
    DTYPE_STATICTEXT = 9,
    DTYPE_BOOL = 400006001,
    DA_BOOL = 400006001,
};

// One value of any parameter type.
class HOST_API GeData
{
public:
    GeData() = default;
    GeData(Int32 v) : _type(DA_LONG), _int(v) {}
    GeData(Float v) : _type(DA_REAL), _float(v) {}
    GeData(Bool v) : _type(DA_BOOL), _int(v ? 1 : 0) {}
    GeData(const Vector& v) : _type(DA_VECTOR), _vector(v) {}
    GeData(const String& v) : _type(DA_STRING), _string(v) {}
    GeData(const Char* v) : _type(DA_STRING), _string(v) {}
    GeData(const Filename& v) : _type(DA_FILENAME), _string(v.GetString()) {}
    GeData(const BaseContainer& v);
    GeData(const GeData& other);
    GeData& operator=(const GeData& other);
    ~GeData();

    static GeData Link(Int64 marker);

    Int32 GetType() const { return _type; }
    Int32 GetInt32() const;
    Float GetFloat() const;
    Bool GetBool() const { return GetInt32() != 0; }
    Vector GetVector() const { return _type == DA_VECTOR ? _vector : Vector(); }
    String GetString() const { return _type == DA_STRING ? _string : String(); }
    Filename GetFilename() const { return _type == DA_FILENAME ? Filename(_string) : Filename(); }
    const BaseContainer* GetContainer() const { return _type == DA_CONTAINER ? _container : nullptr; }
    Int64 GetLinkMarker() const { return _type == DA_ALIASLINK ? _int : 0; }
    Bool operator==(const GeData& other) const;

private:
    Int32 _type = DA_NIL;
    Int64 _int = 0;
    Float _float = 0.0;
    Vector _vector;
    String _string;
    BaseContainer* _container = nullptr;
};

// Parameters keyed by Int32 id, in the order they were first set. Getters answer their default when the id
// is missing.
class HOST_API BaseContainer
{
public:
    BaseContainer() = default;
    explicit BaseContainer(Int32 id) : _id(id) {}

    Int32 GetId() const { return _id; }
    void SetId(Int32 id) { _id = id; }

    Int32 GetInt32(Int32 id, Int32 def = 0) const;
    Float GetFloat(Int32 id, Float def = 0.0) const;
    Bool GetBool(Int32 id, Bool def = false) const;
    Vector GetVector(Int32 id, const Vector& def = Vector()) const;
    String GetString(Int32 id, const String& def = String()) const;
    Filename GetFilename(Int32 id, const Filename& def = Filename()) const;
    const BaseContainer* GetContainerInstance(Int32 id) const;
    // The linked node when it lives in doc, else nullptr. instanceOf, when not 0, also asks for that type.
    BaseList2D* GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf = 0) const;

    void SetInt32(Int32 id, Int32 v) { SetData(id, GeData(v)); }
    void SetFloat(Int32 id, Float v) { SetData(id, GeData(v)); }
    void SetBool(Int32 id, Bool v) { SetData(id, GeData(v)); }
    void SetVector(Int32 id, const Vector& v) { SetData(id, GeData(v)); }
    void SetString(Int32 id, const String& v) { SetData(id, GeData(v)); }
    void SetFilename(Int32 id, const Filename& v) { SetData(id, GeData(v)); }
    void SetContainer(Int32 id, const BaseContainer& v) { SetData(id, GeData(v)); }
    void SetLink(Int32 id, const BaseList2D* node);

    const GeData* GetDataPointer(Int32 id) const;
    GeData GetData(Int32 id) const;
    void SetData(Int32 id, const GeData& value);
    Bool RemoveData(Int32 id);
    void FlushAll() { _entries.clear(); }

    Int32 GetCount() const { return Int32(_entries.size()); }
    Int32 GetIndexId(Int32 index) const { return _entries[size_t(index)].first; }
    const GeData& GetIndexData(Int32 index) const { return _entries[size_t(index)].second; }

private:
    Int32 _id = 0;
    std::vector<std::pair<Int32, GeData>> _entries;
};

struct DescLevel
{
    Int32 id = 0;
    Int32 dtype = 0;
    Int32 creator = 0;

    DescLevel() = default;
    DescLevel(Int32 i, Int32 t = 0, Int32 c = 0) : id(i), dtype(t), creator(c) {}
    // A data type or creator of 0 matches any.
    Bool operator==(const DescLevel& o) const
    {
        return id == o.id && (dtype == 0 || o.dtype == 0 || dtype == o.dtype) &&
               (creator == 0 || o.creator == 0 || creator == o.creator);
    }
};

// The id of a parameter in a description: up to three levels, the first being the container id.
class DescID
{
public:
    DescID() = default;
    DescID(Int32 id) : _depth(1) { _levels[0] = DescLevel(id); }
    DescID(const DescLevel& l1) : _depth(1) { _levels[0] = l1; }
    DescID(const DescLevel& l1, const DescLevel& l2) : _depth(2)
    {
        _levels[0] = l1;
        _levels[1] = l2;
    }

    Int32 GetDepth() const { return _depth; }
    const DescLevel& operator[](Int32 pos) const { return _levels[pos < 0 || pos > 2 ? 0 : pos]; }
    Bool operator==(const DescID& o) const
    {
        if (_depth != o._depth)
            return false;
        for (Int32 i = 0; i < _depth; ++i)
            if (!(_levels[i] == o._levels[i]))
                return false;
        return true;
    }
    Bool operator!=(const DescID& o) const { return !(*this == o); }
    // True when this id is cmp or begins cmp (every level of this id matches cmp's level at that place).
    Bool IsPartOf(const DescID& cmp, Int32* pos) const
    {
        if (_depth == 0 || _depth > cmp._depth)
            return false;
        for (Int32 i = 0; i < _depth; ++i)
            if (!(_levels[i] == cmp._levels[i]))
                return false;
        if (pos != nullptr)
            *pos = _depth;
        return true;
    }

private:
    DescLevel _levels[3];
    Int32 _depth = 0;
};
} // namespace cinema
