// Parameter containers: values keyed by Int32 id.
#pragma once

#include "c4d_gedata.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace cinema
{
class BaseList2D;
class BaseDocument;
class C4DAtomGoal;

// Parameters keyed by Int32 id, in the order they were first set. Getters answer their default when the id
// is missing.
class HOST_API BaseContainer
{
public:
    BaseContainer() = default;
    explicit BaseContainer(Int32 id) : _id(id) {}
    // A copy starts its own dirty count; taking another container's values is a change of this one.
    BaseContainer(const BaseContainer& other) : _id(other._id), _entries(other._entries) {}
    BaseContainer& operator=(const BaseContainer& other)
    {
        if (this != &other)
        {
            _id = other._id;
            _entries = other._entries;
            ++_dirty;
        }
        return *this;
    }

    Int32 GetId() const { return _id; }
    void SetId(Int32 id) { _id = id; }

    Int32 GetInt32(Int32 id, Int32 def = 0) const;
    Float GetFloat(Int32 id, Float def = 0.0) const;
    Bool GetBool(Int32 id, Bool def = false) const;
    Vector GetVector(Int32 id, const Vector& def = Vector()) const;
    String GetString(Int32 id, const maxon::String& def = maxon::String()) const;
    Filename GetFilename(Int32 id, const Filename& def = Filename()) const;
    const BaseContainer* GetContainerInstance(Int32 id) const;
    // The linked node when it lives in doc, else nullptr. instanceof, when not 0, also asks for that type. A
    // const document gives a const node.
    BaseList2D* GetLink(Int32 id, BaseDocument* doc, Int32 instanceof = 0) const;
    const BaseList2D* GetLink(Int32 id, const BaseDocument* doc, Int32 instanceof = 0) const;
    BaseList2D* GetLink(Int32 id, std::nullptr_t doc, Int32 instanceof = 0) const
    {
        return GetLink(id, static_cast<BaseDocument*>(doc), instanceof);
    }

    void SetInt32(Int32 id, Int32 v) { SetData(id, GeData(v)); }
    void SetFloat(Int32 id, Float v) { SetData(id, GeData(v)); }
    void SetBool(Int32 id, Bool v);
    void SetVector(Int32 id, const Vector& v) { SetData(id, GeData(v)); }
    void SetString(Int32 id, const maxon::String& v) { SetData(id, GeData(String(v))); }
    void SetFilename(Int32 id, const Filename& v) { SetData(id, GeData(v)); }
    void SetContainer(Int32 id, const BaseContainer& v) { SetData(id, GeData(v)); }
    void SetLink(Int32 id, const C4DAtomGoal* link);

    const GeData* GetDataPointer(Int32 id) const;
    GeData GetData(Int32 id) const;
    // Every setter counts as a change of the container (GetDirty), which makes the node that owns it dirty;
    // SetDataNoDirty stores a value without that.
    Bool SetData(Int32 id, const GeData& value);
    Bool SetDataNoDirty(Int32 id, const GeData& value);
    Bool RemoveData(Int32 id);
    void FlushAll()
    {
        _entries.clear();
        ++_dirty;
    }
    // Raised by every change.
    UInt32 GetDirty() const { return _dirty; }

    Int32 GetCount() const { return Int32(_entries.size()); }
    Int32 GetIndexId(Int32 index) const { return _entries[size_t(index)].first; }
    const GeData& GetIndexData(Int32 index) const { return _entries[size_t(index)].second; }

private:
    Int32 _id = 0;
    std::vector<std::pair<Int32, GeData>> _entries;
    UInt32 _dirty = 0;
};
} // namespace cinema
