// One parameter value of any type.
#pragma once

#include "c4d_file.h"
#include "c4d_string.h"
#include "ge_prepass.h"

namespace cinema
{
class BaseContainer;
class BaseList2D;

// Types of stored values.
enum DA
{
    DA_NIL = 0,
    DA_LONG = 15,
    DA_REAL = 19,
    DA_VECTOR = 23,
    DA_LLONG = 26,
    DA_STRING = 130,
    DA_FILENAME = 131,
    DA_CONTAINER = 132,
    DA_ALIASLINK = 133,
    DA_CUSTOMDATATYPE = 1000000,
};

// One value of any parameter type.
class HOST_API GeData
{
public:
    GeData() = default;
    GeData(Int32 v) : _type(DA_LONG), _int(v) {}
    GeData(Float v) : _type(DA_REAL), _float(v) {}
    GeData(const Vector& v) : _type(DA_VECTOR), _vector(v) {}
    GeData(const String& v) : _type(DA_STRING), _string(v) {}
    GeData(const Char* v) : _type(DA_STRING), _string(v) {}
    GeData(Float32 v) : _type(DA_REAL), _float(v) {}
    GeData(const Filename& v) : _type(DA_FILENAME), _string(v.GetString()) {}
    GeData(const BaseContainer& v);
    // A link to the node.
    GeData(BaseList2D* bl);
    GeData(const GeData& other);
    GeData& operator=(const GeData& other);
    ~GeData();

    Int32 GetType() const { return _type; }
    Int32 GetInt32() const;
    Float GetFloat() const;
    Bool GetBool() const { return GetInt32() != 0; }
    Vector GetVector() const { return _type == DA_VECTOR ? _vector : Vector(); }
    String GetString() const { return _type == DA_STRING ? _string : String(); }
    Filename GetFilename() const { return _type == DA_FILENAME ? Filename(_string) : Filename(); }
    const BaseContainer* GetContainer() const { return _type == DA_CONTAINER ? _container : nullptr; }
    Bool operator==(const GeData& other) const;

private:
    friend class HostDataAccess;
    // A Bool is stored as an Int32; the stand-in host remembers that it was one (DTYPE_BOOL), to show it so.
    Int32 _type = DA_NIL;
    Int64 _int = 0;
    Float _float = 0.0;
    Vector _vector;
    String _string;
    BaseContainer* _container = nullptr;
};
} // namespace cinema
