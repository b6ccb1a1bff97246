// The instance object: one object drawn where another is, or, in multi-instance mode, drawn at many matrices
// with a colour each.
#pragma once

#include "c4d_baseobject.h"
#include "ge_math.h"
#include "lib_description.h"
#include "maxon/basearray.h"
#include "maxon/math/col.h"

#include <type_traits>

#define ID_INSTANCEOBJECT_LIB 431000180

namespace cinema
{
class HOST_API InstanceObject : public BaseObject
{
public:
    using IsAllocType = std::true_type;

    // An instance object (Oinstance), or nullptr.
    static InstanceObject* Alloc();
    static void Free(InstanceObject*& bl);

    // The object instanced (INSTANCEOBJECT_LINK), when it is a node of doc; nullptr when there is none.
    const BaseObject* GetReferenceObject(const BaseDocument* doc) const;
    maxon::Result<void> SetReferenceObject(BaseObject* refObj);

    // Whether INSTANCEOBJECT_RENDERINSTANCE_MODE is INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE.
    Bool IsMultiInstance() const;

    // One matrix for each instance, global: the array's size is the number of instances.
    maxon::Result<void> SetInstanceMatrices(const maxon::BaseArray<Matrix>& matrices);
    maxon::Result<void> SetInstanceMatrices(maxon::BaseArray<Matrix>&& matrices);
    // The same, relative to the instance object.
    maxon::Result<void> SetLocalInstanceMatrices(const maxon::BaseArray<Matrix>& matrices);
    maxon::Result<void> SetLocalInstanceMatrices(maxon::BaseArray<Matrix>&& matrices);
    // The matrices as they were set, owned by the object.
    const maxon::BaseArray<Matrix>* GetInstanceMatrices() const;
    Matrix GetInstanceMatrix(UInt index) const;
    UInt GetInstanceCount() const;

    // A colour for each instance, each channel held to 0 to 1.
    maxon::Result<void> SetInstanceColors(const maxon::BaseArray<maxon::Color64>& colors);
    maxon::Result<void> SetInstanceColors(maxon::BaseArray<maxon::Color64>&& colors);
    const maxon::BaseArray<maxon::Color64>* GetInstanceColors() const;
    // The instance's colour, or the default colour (white) when it has none.
    maxon::Color64 GetInstanceColor(UInt index) const;

private:
    friend class HostInstanceAccess;
    InstanceObject();
    ~InstanceObject() override;
    maxon::BaseArray<Matrix> _matrices;
    maxon::BaseArray<maxon::Color64> _colors;
    Bool _localMatrices = false;
};
} // namespace cinema
