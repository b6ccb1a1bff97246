// The second half of the host API probe: sdk_probe.cpp includes it inside its namespace, after its macros, so
// that both halves compile as one unit against host/sdk and against the vendor's headers.
#pragma once

// ---- Assets and materials in use.
// The 2026 SDK marks and follows a linked material in one call; the 2025 SDK's MarkMaterials has omat and nmat only.
#if API_VERSION >= 2026000
PROBE_FUNCTION(MarkMaterials::HandleMaterialInContainer, void (*)(GeListNode*, Int32, BaseContainer*, void*, BaseDocument*));
PROBE_FUNCTION(MarkMaterials::IsTranslation, Bool (*)(const void*));
#endif
static_assert(std::is_same_v<decltype(MarkMaterials::omat), BaseMaterial*>);
static_assert(std::is_same_v<decltype(MarkMaterials::nmat), BaseMaterial*>);
// Taking the address as a const member returning Filename by value fails to compile if either
// header drops the const or returns a reference, because a pointer-to-member type carries both.
PROBE_FUNCTION(BaseDocument::GetDocumentPath, Filename (BaseDocument::*)() const);
// SetBit is probed as non-const and GetBit as const; swapping the qualifiers on either side is a
// type mismatch for the member pointer.
PROBE_FUNCTION(BaseList2D::SetBit, void (BaseList2D::*)(Int32));
PROBE_FUNCTION(BaseList2D::GetBit, Bool (BaseList2D::*)(Int32) const);
// decltype on a member named through its class yields the declared type, so a Filename held by
// reference or pointer in one header would fail here.
static_assert(std::is_same_v<decltype(RenameTextureMessage::oldname), Filename>);
static_assert(std::is_same_v<decltype(RenameTextureMessage::newname), Filename>);
static_assert(std::is_same_v<decltype(RenameTextureMessage::changecnt), Int32>);
// AssetData::Add and HandleModifyFilenameMessage take further parameters in the real headers, with defaults
// (node-material paths, a delegate); the module calls them with the leading ones, which both declare alike.
static_assert(std::is_same_v<decltype(std::declval<AssetData&>().Add(std::declval<const Filename&>(),
                                                                    std::declval<BaseList2D*>(), Int32(0))),
                             Bool>);
// The call passes a null pointer literal as the second argument, so this also proves that
// parameter accepts nullptr. It checks the result is maxon::Result<Filename> rather than a bare
// Filename.
static_assert(std::is_same_v<decltype(HandleModifyFilenameMessage(Int32(0), nullptr, std::declval<const Filename&>(),
                                                                  std::declval<BaseList2D*>())),
                             maxon::Result<Filename>>);

// ---- Messages' data.
static_assert(std::is_same_v<decltype(DescriptionPostSetValue::descid), const DescID*>);
// The flags must be the DESCFLAGS_SET enum itself, not an integer that merely converts to it.
static_assert(std::is_same_v<decltype(DescriptionPostSetValue::flags), DESCFLAGS_SET>);
// DocumentInfoData is checked member by member: an Int32 type, the document pointer and a Bool.
static_assert(std::is_same_v<decltype(DocumentInfoData::type), Int32>);
static_assert(std::is_same_v<decltype(DocumentInfoData::doc), BaseDocument*>);
static_assert(std::is_same_v<decltype(DocumentInfoData::gui_allowed), Bool>);
// Unlike DescriptionPostSetValue::descid, which is a const pointer, this member holds the DescID
// by value.
static_assert(std::is_same_v<decltype(DescriptionCommand::_descId), DescID>);
static_assert(std::is_same_v<decltype(ObjectColorProperties::color), Vector>);
// usecolor is an Int32 while xray beside it is a Bool, so code reading these fields must not treat
// them alike.
static_assert(std::is_same_v<decltype(ObjectColorProperties::usecolor), Int32>);
static_assert(std::is_same_v<decltype(ObjectColorProperties::xray), Bool>);

// ---- Instance objects, matrices and colours, visibility.
PROBE_DEFINE(Oinstance, 5126);
PROBE_DEFINE(ID_INSTANCEOBJECT_LIB, 431000180);
PROBE_DEFINE(MODE_ON, 0);
PROBE_DEFINE(MODE_OFF, 1);
PROBE_DEFINE(MODE_UNDEF, 2);
// Each parameter id below is followed by the integer values its choices take, numbered from 0.
PROBE_VALUE(INSTANCEOBJECT_LINK, 1001);
PROBE_VALUE(INSTANCEOBJECT_RENDERINSTANCE_MODE, 1002);
PROBE_VALUE(INSTANCEOBJECT_RENDERINSTANCE_MODE_NONE, 0);
PROBE_VALUE(INSTANCEOBJECT_RENDERINSTANCE_MODE_SINGLEINSTANCE, 1);
PROBE_VALUE(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE, 2);
PROBE_VALUE(INSTANCEOBJECT_MULTIPOSITIONINPUT, 1003);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE, 1004);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE_NONE, 0);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE_POINTS, 1);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE_FULL, 2);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE_CUBE, 3);
PROBE_VALUE(INSTANCEOBJECT_DRAW_MODE_BBOX, 4);
PROBE_VALUE(INSTANCEOBJECT_SWAP, 1005);
PROBE_VALUE(INSTANCEOBJECT_RENDERINSTANCE_CHILDINDEX, 1006);
// The base check lets an InstanceObject* be passed wherever a BaseObject* is expected without a
// cast.
static_assert(std::is_base_of_v<BaseObject, InstanceObject>);
PROBE_FUNCTION(InstanceObject::Alloc, InstanceObject* (*)());
// Free takes the pointer by reference, so the probe fixes that shape and not a by-value pointer.
PROBE_FUNCTION(InstanceObject::Free, void (*)(InstanceObject*&));
// The getter is const and gives back a const object for a const document. The setter below takes a
// non-const object and reports failure through Result.
PROBE_FUNCTION(InstanceObject::GetReferenceObject, const BaseObject* (InstanceObject::*)(const BaseDocument*) const);
PROBE_FUNCTION(InstanceObject::SetReferenceObject, maxon::Result<void> (InstanceObject::*)(BaseObject*));
PROBE_FUNCTION(InstanceObject::IsMultiInstance, Bool (InstanceObject::*)() const);
// Naming the exact function type picks one overload when taking an overloaded member's address, so
// the copying and moving forms are each probed on their own.
PROBE_FUNCTION(InstanceObject::SetInstanceMatrices,
               maxon::Result<void> (InstanceObject::*)(const maxon::BaseArray<Matrix>&));
PROBE_FUNCTION(InstanceObject::SetInstanceMatrices, maxon::Result<void> (InstanceObject::*)(maxon::BaseArray<Matrix>&&));
PROBE_FUNCTION(InstanceObject::SetLocalInstanceMatrices,
               maxon::Result<void> (InstanceObject::*)(const maxon::BaseArray<Matrix>&));
PROBE_FUNCTION(InstanceObject::SetLocalInstanceMatrices,
               maxon::Result<void> (InstanceObject::*)(maxon::BaseArray<Matrix>&&));
PROBE_FUNCTION(InstanceObject::GetInstanceMatrices, const maxon::BaseArray<Matrix>* (InstanceObject::*)() const);
// Single matrices and colours are fetched by a UInt index, matching the UInt count.
PROBE_FUNCTION(InstanceObject::GetInstanceMatrix, Matrix (InstanceObject::*)(UInt) const);
PROBE_FUNCTION(InstanceObject::GetInstanceCount, UInt (InstanceObject::*)() const);
PROBE_FUNCTION(InstanceObject::SetInstanceColors,
               maxon::Result<void> (InstanceObject::*)(const maxon::BaseArray<maxon::Color64>&));
PROBE_FUNCTION(InstanceObject::SetInstanceColors,
               maxon::Result<void> (InstanceObject::*)(maxon::BaseArray<maxon::Color64>&&));
PROBE_FUNCTION(InstanceObject::GetInstanceColors,
               const maxon::BaseArray<maxon::Color64>* (InstanceObject::*)() const);
PROBE_FUNCTION(InstanceObject::GetInstanceColor, maxon::Color64 (InstanceObject::*)(UInt) const);
// Editor and render modes are read and written as plain Int32 values.
PROBE_FUNCTION(BaseObject::GetEditorMode, Int32 (BaseObject::*)() const);
PROBE_FUNCTION(BaseObject::SetEditorMode, void (BaseObject::*)(Int32));
PROBE_FUNCTION(BaseObject::GetRenderMode, Int32 (BaseObject::*)() const);
PROBE_FUNCTION(BaseObject::SetRenderMode, void (BaseObject::*)(Int32));
// Release hands back the raw pointer, so the caller takes over freeing it.
PROBE_FUNCTION(AutoFree<InstanceObject>::Release, InstanceObject* (AutoFree<InstanceObject>::*)());
// The classic API's matrix is the core API's of double vectors: an offset and three axes.
static_assert(std::is_same_v<Matrix, maxon::Mat3<maxon::Vector64>>);
// The classic Vector is the double-precision core vector, so matrix components are Float64.
static_assert(std::is_same_v<maxon::Vector64, Vector>);
static_assert(std::is_same_v<decltype(Matrix::off), Vector>);
static_assert(std::is_same_v<decltype(Matrix::sqmat), maxon::SqrMat3<Vector>>);
static_assert(std::is_same_v<decltype(maxon::SqrMat3<Vector>::v1), Vector>);
static_assert(std::is_same_v<decltype(maxon::SqrMat3<Vector>::v2), Vector>);
static_assert(std::is_same_v<decltype(maxon::SqrMat3<Vector>::v3), Vector>);
// A Matrix can be built directly from four vectors.
static_assert(std::is_constructible_v<Matrix, Vector, Vector, Vector, Vector>);
static_assert(std::is_same_v<maxon::Color64, maxon::Col3<maxon::Float64, 1>>);
static_assert(std::is_same_v<decltype(maxon::Color64::r), maxon::Float64>);
static_assert(std::is_same_v<decltype(maxon::Color64::g), maxon::Float64>);
static_assert(std::is_same_v<decltype(maxon::Color64::b), maxon::Float64>);
// Building a colour from three Float values is checked separately from the member types above.
static_assert(std::is_constructible_v<maxon::Color64, Float, Float, Float>);
// The array cannot be copied implicitly, only moved, so passing one by value needs std::move.
// Otherwise it goes through the const reference overloads probed above.
static_assert(!std::is_copy_constructible_v<maxon::BaseArray<Matrix>> && std::is_move_constructible_v<maxon::BaseArray<Matrix>>);
