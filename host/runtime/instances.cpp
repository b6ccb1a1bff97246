// Instance objects: a link to the object instanced, and in multi-instance mode its matrices and colours.
#include "nodes.h"

#include "lib_instanceobject.h"
#include "oinstance.h"

#include <algorithm>
#include <cmath>

namespace cinema
{
namespace
{
// Channels held to 0 to 1, as the host keeps them; NaN counts as 0.
maxon::Color64 Clamped(const maxon::Color64& c)
{
    // The NaN test is needed because std::clamp would hand NaN back unchanged. Examples: 1.5
    // becomes 1.0, -0.2 becomes 0.0, NaN becomes 0.0.
    const auto channel = [](Float v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    return maxon::Color64(channel(c.r), channel(c.g), channel(c.b));
}
} // namespace

InstanceObject::InstanceObject() : BaseObject(Oinstance) {}

InstanceObject::~InstanceObject() = default;

InstanceObject* InstanceObject::Alloc()
{
    // When the fault hook refuses an Object allocation, the caller gets nullptr.
    if (!host::Faults::Allow(host::AllocKind::Object))
        return nullptr;
    return new InstanceObject();
}

void InstanceObject::Free(InstanceObject*& bl)
{
    // The object is freed through the base class, and then the caller's pointer is set to null.
    BaseObject* op = bl;
    BaseObject::Free(op);
    bl = nullptr;
}

const BaseObject* InstanceObject::GetReferenceObject(const BaseDocument* doc) const
{
    // The link is resolved against doc, and the dynamic_cast yields nullptr when the linked node
    // is not an object.
    return dynamic_cast<const BaseObject*>(GetDataInstance()->GetLink(INSTANCEOBJECT_LINK, doc));
}

maxon::Result<void> InstanceObject::SetReferenceObject(BaseObject* refObj)
{
    GetDataInstance()->SetLink(INSTANCEOBJECT_LINK, refObj);
    return maxon::OK;
}

Bool InstanceObject::IsMultiInstance() const
{
    return GetDataInstance()->GetInt32(INSTANCEOBJECT_RENDERINSTANCE_MODE) ==
           INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE;
}

maxon::Result<void> InstanceObject::SetInstanceMatrices(const maxon::BaseArray<Matrix>& matrices)
{
    // A copy that cannot be made leaves the matrices as they were.
    maxon::BaseArray<Matrix> copy;
    // The copy is made first, so a copy that fails returns an error before _matrices is touched.
    if (copy.CopyFrom(matrices) != maxon::OK)
        return maxon::OutOfMemoryError();
    return SetInstanceMatrices(std::move(copy));
}

maxon::Result<void> InstanceObject::SetInstanceMatrices(maxon::BaseArray<Matrix>&& matrices)
{
    _matrices = std::move(matrices);
    // Both SetInstanceMatrices overloads mark the matrices as global. HasLocalInstanceMatrices
    // reports this flag.
    _localMatrices = false;
    return maxon::OK;
}

maxon::Result<void> InstanceObject::SetLocalInstanceMatrices(const maxon::BaseArray<Matrix>& matrices)
{
    maxon::BaseArray<Matrix> copy;
    if (copy.CopyFrom(matrices) != maxon::OK)
        return maxon::OutOfMemoryError();
    return SetLocalInstanceMatrices(std::move(copy));
}

maxon::Result<void> InstanceObject::SetLocalInstanceMatrices(maxon::BaseArray<Matrix>&& matrices)
{
    _matrices = std::move(matrices);
    // The local overloads set the flag, so the flag always follows the most recent setter.
    _localMatrices = true;
    return maxon::OK;
}

const maxon::BaseArray<Matrix>* InstanceObject::GetInstanceMatrices() const
{
    return &_matrices;
}

Matrix InstanceObject::GetInstanceMatrix(UInt index) const
{
    // An index past the end answers a default Matrix instead of failing.
    return index < UInt(_matrices.GetCount()) ? _matrices[Int(index)] : Matrix();
}

UInt InstanceObject::GetInstanceCount() const
{
    return UInt(_matrices.GetCount());
}

maxon::Result<void> InstanceObject::SetInstanceColors(const maxon::BaseArray<maxon::Color64>& colors)
{
    maxon::BaseArray<maxon::Color64> copy;
    if (copy.CopyFrom(colors) != maxon::OK)
        return maxon::OutOfMemoryError();
    return SetInstanceColors(std::move(copy));
}

maxon::Result<void> InstanceObject::SetInstanceColors(maxon::BaseArray<maxon::Color64>&& colors)
{
    // Each colour is clamped as it is stored, so the getters only ever return channels between 0
    // and 1.
    for (maxon::Color64& c : colors)
        c = Clamped(c);
    _colors = std::move(colors);
    return maxon::OK;
}

const maxon::BaseArray<maxon::Color64>* InstanceObject::GetInstanceColors() const
{
    return &_colors;
}

maxon::Color64 InstanceObject::GetInstanceColor(UInt index) const
{
    // An index past the stored colours answers Color64(1.0), so an object may hold fewer colours
    // than matrices.
    return index < UInt(_colors.GetCount()) ? _colors[Int(index)] : maxon::Color64(1.0);
}

void BaseObject::SetEditorMode(Int32 mode)
{
    _editorMode = mode;
}

void BaseObject::SetRenderMode(Int32 mode)
{
    _renderMode = mode;
}
} // namespace cinema

namespace host
{
bool HasLocalInstanceMatrices(const InstanceObject* op)
{
    // The private flag is read through the access class, because InstanceObject keeps it out of
    // public reach.
    return cinema::HostInstanceAccess::Local(op);
}
} // namespace host
