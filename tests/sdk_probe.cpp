// The host API as the module and the stand-in host rely on it: every constant with its value and every function
// and override with its exact type. It is compiled, not run: against host/sdk in the normal build, and against the
// vendor's headers by the real-SDK check, so the two agree by construction. A value or a signature that differs
// stops the build of whichever side is wrong.
#include "c4d.h"
#include "c4d_customdatatypeplugin.h"
#include "c4d_gui.h"
#include "c4d_resource.h"
#include "ge_autoptr.h"
#include "ge_math.h"
#include "customgui_linkbox.h"
#include "lib_description.h"
#include "lib_instanceobject.h"
#include "maxon/basearray.h"
#include "maxon/string.h"
#include "maxon/utilities/resultbase.h"
#include "mmaterial.h"
#include "obase.h"
#include "oinstance.h"
#include "operatingsystem.h"
#include "osphere.h"
#include "ospline.h"
#include "ttexture.h"

#include <string_view>
#include <type_traits>

namespace
{
using namespace cinema;

// Turns its argument into a string literal exactly as written, with no macro expansion, so on its
// own it only ever gives back the name.
#define PROBE_TEXT(x) #x
// The extra level of macro lets the argument expand before PROBE_TEXT sees it. For a name defined
// as a macro, such as Onull, PROBE_EXPANDED(Onull) gives the text it expands to, while #name stays
// "Onull". PROBE_DEFINE compares the two, and they differ only when the name is a macro. An
// enumerator or a variable gives back its own name, so the first assertion fails with its "is a
// #define" message.
#define PROBE_EXPANDED(x) PROBE_TEXT(x)
// A preprocessor constant: the name expands, and to the value.
#define PROBE_DEFINE(name, value)                                                                                \
    static_assert(std::string_view(PROBE_EXPANDED(name)) != #name, #name " is a #define");                       \
    static_assert(maxon::Int64(name) == maxon::Int64(value), #name)
// A constant of the language (an enumerator), named with its scope; a #define of that name would not compile.
#define PROBE_VALUE(name, value) static_assert(maxon::Int64(name) == maxon::Int64(value), #name)
// A function with exactly this type: one overload, selected by it (the cast admits no other parameter or result).
#define PROBE_FUNCTION(function, ...)                                                                            \
    static_assert(std::is_same_v<decltype(static_cast<__VA_ARGS__>(&function)), __VA_ARGS__>, #function)

// ---- Node types, plug-in info flags, execution priorities.
PROBE_DEFINE(Opolygon, 5100);
// Each value is cast to Int64 on both sides, so a plain integer macro, an int constant or a scoped
// enumerator all compare without a narrowing or sign surprise.
PROBE_DEFINE(Ospline, 5101);
PROBE_DEFINE(Osweep, 5118);
PROBE_DEFINE(Onull, 5140);
PROBE_DEFINE(Osphere, 5160);
PROBE_DEFINE(Tpoint, 5600);
PROBE_DEFINE(Tphong, 5612);
PROBE_DEFINE(Ttexture, 5616);
PROBE_DEFINE(Ttangent, 5617);
PROBE_DEFINE(Tuvw, 5671);
PROBE_DEFINE(Mbase, 5702);
PROBE_DEFINE(Mmaterial, 5703);
PROBE_DEFINE(CTbase, 5350);
// These flags are single bits (1, 2, 4, 8, 1024, 32768), so an or of several keeps each one apart.
// Probing each value catches any bit that moved.
PROBE_DEFINE(OBJECT_MODIFIER, 1);
PROBE_DEFINE(OBJECT_HIERARCHYMODIFIER, 2);
PROBE_DEFINE(OBJECT_GENERATOR, 4);
PROBE_DEFINE(OBJECT_INPUT, 8);
PROBE_DEFINE(OBJECT_USECACHECOLOR, 1024);
PROBE_DEFINE(OBJECT_CALL_ADDEXECUTION, 32768);
// The priorities are plain numbers spaced 1000 apart, from 1000 to 5000. The probe fixes every
// value, so both the spacing and the order are held.
PROBE_DEFINE(EXECUTIONPRIORITY_INITIAL, 1000);
PROBE_DEFINE(EXECUTIONPRIORITY_ANIMATION, 2000);
PROBE_DEFINE(EXECUTIONPRIORITY_EXPRESSION, 3000);
PROBE_DEFINE(EXECUTIONPRIORITY_DYNAMICS, 4000);
PROBE_DEFINE(EXECUTIONPRIORITY_GENERATOR, 5000);

// ---- Messages, document events, plug-in actions, the API generation.
PROBE_DEFINE(MSG_UPDATE, 5);
// Message ids are small integers here, while document-info messages live far higher, from 1001078
// on.
PROBE_DEFINE(MSG_CHANGE, 7);
PROBE_DEFINE(MSG_DESCRIPTION_COMMAND, 18);
PROBE_DEFINE(MSG_DESCRIPTION_POSTSETPARAMETER, 19);
// The document-info types skip 1003, 1006 and 1007. So each one is probed by its own value and not
// worked out from the first.
PROBE_DEFINE(MSG_DOCUMENTINFO, 1001078);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_SETACTIVE, 1000);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_LOAD, 1001);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_MERGE, 1002);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_SAVE_BEFORE, 1004);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_SAVE_AFTER, 1005);
PROBE_DEFINE(MSG_DOCUMENTINFO_TYPE_REMOVE, 1008);
PROBE_DEFINE(C4DPL_VERSION, 5);
// The error codes are negative. The Int64 cast on both sides keeps -1 and -3 as -1 and -3 rather
// than as large unsigned numbers.
PROBE_DEFINE(C4DPL_ERROR, -1);
PROBE_DEFINE(C4DPL_ERROR_VERSION, -3);
PROBE_DEFINE(C4DPL_INIT_SYS, 1);
PROBE_DEFINE(C4DPL_INIT, 2);
PROBE_DEFINE(C4DPL_END, 3);
PROBE_DEFINE(C4DPL_INIT_VERSION, 4);
PROBE_DEFINE(C4DPL_MESSAGE, 6);
// The start-activity message sits at 1000, apart from the 1 to 6 run of the lifecycle codes above
// it.
PROBE_DEFINE(C4DPL_STARTACTIVITY, 1000);
// The generation differs between SDK releases; the 2026 line is the one the module is made for.
#if API_VERSION >= 2026000
PROBE_DEFINE(API_VERSION, 2026100);
#else
// With headers of an older generation, this branch demands exactly 2025301, and any other value
// stops the build. API_VERSION is itself probed as a macro, which is what lets the #if test it.
PROBE_DEFINE(API_VERSION, 2025301);
#endif

// ---- Flags and results.
PROBE_VALUE(DIRTYFLAGS::NONE, 0);
// The dirty flags 2, 4 and 16 are single bits, with 8 skipped, and NONE is 0. IsDirty and
// SetDirty, probed below, take these values.
PROBE_VALUE(DIRTYFLAGS::MATRIX, 2);
PROBE_VALUE(DIRTYFLAGS::DATA, 4);
PROBE_VALUE(DIRTYFLAGS::CACHE, 16);
PROBE_VALUE(COPYFLAGS::NONE, 0);
PROBE_VALUE(DESCFLAGS_DESC::NONE, 0);
PROBE_VALUE(DESCFLAGS_DESC::LOADED, 2);
PROBE_VALUE(DESCFLAGS_ENABLE::NONE, 0);
PROBE_VALUE(DESCFLAGS_SET::NONE, 0);
PROBE_VALUE(DESCFLAGS_SET::PARAM_SET, 2);
PROBE_VALUE(DESCFLAGS_SET::USERINTERACTION, 4);
PROBE_VALUE(DESCFLAGS_GET::NONE, 0);
// The spline types run 0 to 4 with no gap. SplineObject::Alloc below takes one of them.
PROBE_VALUE(SPLINETYPE::LINEAR, 0);
PROBE_VALUE(SPLINETYPE::CUBIC, 1);
PROBE_VALUE(SPLINETYPE::AKIMA, 2);
PROBE_VALUE(SPLINETYPE::BSPLINE, 3);
PROBE_VALUE(SPLINETYPE::BEZIER, 4);
PROBE_VALUE(EXECUTIONFLAGS::NONE, 0);
// OK is 0, and ObjectData::Execute below answers one of these values.
PROBE_VALUE(EXECUTIONRESULT::OK, 0);
PROBE_VALUE(EXECUTIONRESULT::USERBREAK, 1);
PROBE_VALUE(EXECUTIONRESULT::OUTOFMEMORY, 2);
PROBE_VALUE(BUILDFLAGS::NONE, 0);
// The button sets take 0 to 5, and the icons take multiples of 16. So an icon added to a button
// set never overlaps it. ICONEXCLAMATION is 48, which is 16 plus 32, so the icons are distinct
// values and not independent bits.
PROBE_VALUE(GEMB::OK, 0);
PROBE_VALUE(GEMB::OKCANCEL, 1);
PROBE_VALUE(GEMB::ABORTRETRYIGNORE, 2);
PROBE_VALUE(GEMB::YESNOCANCEL, 3);
PROBE_VALUE(GEMB::YESNO, 4);
PROBE_VALUE(GEMB::RETRYCANCEL, 5);
PROBE_VALUE(GEMB::ICONSTOP, 16);
PROBE_VALUE(GEMB::ICONQUESTION, 32);
PROBE_VALUE(GEMB::ICONEXCLAMATION, 48);
PROBE_VALUE(GEMB::ICONASTERISK, 64);
// V_UNDEFINED is 0, and each button answer is 1 to 7. GeOutString below takes a GEMB and answers
// one of these.
PROBE_VALUE(GEMB_R::V_UNDEFINED, 0);
PROBE_VALUE(GEMB_R::V_OK, 1);
PROBE_VALUE(GEMB_R::V_CANCEL, 2);
PROBE_VALUE(GEMB_R::V_ABORT, 3);
PROBE_VALUE(GEMB_R::V_RETRY, 4);
PROBE_VALUE(GEMB_R::V_IGNORE, 5);
PROBE_VALUE(GEMB_R::V_YES, 6);
PROBE_VALUE(GEMB_R::V_NO, 7);
// Success is 1, not 0, and every failure is negative. This differs from FILEERROR, where NONE is
// 0.
PROBE_VALUE(IMAGERESULT::OK, 1);
PROBE_VALUE(IMAGERESULT::NOTEXISTING, -1);
PROBE_VALUE(IMAGERESULT::WRONGTYPE, -2);
PROBE_VALUE(IMAGERESULT::OUTOFMEMORY, -3);
// HyperFile::GetError, probed below, answers one of these codes. The codes are sparse: -1, -3, -7,
// -100.
PROBE_VALUE(FILEERROR::NONE, 0);
PROBE_VALUE(FILEERROR::OPEN, -1);
PROBE_VALUE(FILEERROR::READ, -3);
PROBE_VALUE(FILEERROR::OUTOFMEMORY, -7);
PROBE_VALUE(FILEERROR::WRONG_VALUE, -100);
// The value 1 is not used among these encodings. GetCString and SetCString below take one of them
// as their last parameter.
PROBE_VALUE(STRINGENCODING::XBIT, 0);
PROBE_VALUE(STRINGENCODING::BIT7, 2);
PROBE_VALUE(STRINGENCODING::BIT7HEX, 3);
PROBE_VALUE(STRINGENCODING::UTF8, 4);

// ---- Stored values, description types and settings.
PROBE_VALUE(DA_NIL, 0);
// Several stored-value ids equal the description types below: 15, 19, 23, 130, 131 and 133 appear
// in both the DA_ and DTYPE_ groups.
PROBE_VALUE(DA_LONG, 15);
PROBE_VALUE(DA_REAL, 19);
PROBE_VALUE(DA_VECTOR, 23);
PROBE_VALUE(DA_LLONG, 26);
PROBE_VALUE(DA_STRING, 130);
PROBE_VALUE(DA_FILENAME, 131);
PROBE_VALUE(DA_CONTAINER, 132);
PROBE_VALUE(DA_ALIASLINK, 133);
PROBE_VALUE(DA_CUSTOMDATATYPE, 1000000);
PROBE_VALUE(DTYPE_NONE, 0);
PROBE_VALUE(DTYPE_GROUP, 1);
PROBE_VALUE(DTYPE_COLOR, 3);
PROBE_VALUE(DTYPE_BUTTON, 8);
PROBE_VALUE(DTYPE_SEPARATOR, 11);
PROBE_VALUE(DTYPE_STATICTEXT, 12);
PROBE_VALUE(DTYPE_LONG, 15);
PROBE_VALUE(DTYPE_REAL, 19);
PROBE_VALUE(DTYPE_VECTOR, 23);
PROBE_VALUE(DTYPE_STRING, 130);
PROBE_VALUE(DTYPE_FILENAME, 131);
PROBE_VALUE(DTYPE_BASELISTLINK, 133);
// 400006001 is also CUSTOMGUI_BOOL below, and DTYPE_STRING's 130 is also CUSTOMGUI_STRING. The
// same number is probed here as an enumerator and there as a macro.
PROBE_VALUE(DTYPE_BOOL, 400006001);
// The description settings run 1 to 30 without a gap, then jump to 33, 36, 62 and 65. Each one is
// pinned on its own.
PROBE_VALUE(DESC_NAME, 1);
PROBE_VALUE(DESC_SHORT_NAME, 2);
PROBE_VALUE(DESC_VERSION, 3);
PROBE_VALUE(DESC_CHILDREN, 4);
PROBE_VALUE(DESC_MIN, 5);
PROBE_VALUE(DESC_MAX, 6);
PROBE_VALUE(DESC_MINEX, 7);
PROBE_VALUE(DESC_MAXEX, 8);
PROBE_VALUE(DESC_STEP, 9);
PROBE_VALUE(DESC_ANIMATE, 10);
PROBE_VALUE(DESC_ASKOBJECT, 11);
PROBE_VALUE(DESC_UNIT, 12);
PROBE_VALUE(DESC_PARENTGROUP, 13);
PROBE_VALUE(DESC_CYCLE, 14);
PROBE_VALUE(DESC_HIDE, 15);
PROBE_VALUE(DESC_DEFAULT, 16);
PROBE_VALUE(DESC_ACCEPT, 17);
PROBE_VALUE(DESC_SEPARATORLINE, 18);
PROBE_VALUE(DESC_REFUSE, 19);
PROBE_VALUE(DESC_PARENTID, 20);
PROBE_VALUE(DESC_CUSTOMGUI, 21);
PROBE_VALUE(DESC_COLUMNS, 22);
PROBE_VALUE(DESC_LAYOUTGROUP, 23);
PROBE_VALUE(DESC_REMOVEABLE, 24);
PROBE_VALUE(DESC_GUIOPEN, 25);
PROBE_VALUE(DESC_EDITABLE, 26);
PROBE_VALUE(DESC_MINSLIDER, 27);
PROBE_VALUE(DESC_MAXSLIDER, 28);
PROBE_VALUE(DESC_GROUPSCALEV, 29);
PROBE_VALUE(DESC_SCALEH, 30);
PROBE_VALUE(DESC_FITH, 33);
PROBE_VALUE(DESC_CYCLEICONS, 36);
PROBE_VALUE(DESC_PARENTMSG, 62);
PROBE_VALUE(DESC_SHADERLINKFLAG, 65);
// The three animate values are 0, 1 and 2.
PROBE_VALUE(DESC_ANIMATE_OFF, 0);
PROBE_VALUE(DESC_ANIMATE_ON, 1);
PROBE_VALUE(DESC_ANIMATE_MIX, 2);
PROBE_VALUE(DESC_UNIT_FLOAT, 0x66726561);   // 'frea'
PROBE_VALUE(DESC_UNIT_PERCENT, 0x66706374); // 'fpct'
PROBE_VALUE(DESC_UNIT_METER, 0x666d6574);   // 'fmet'
PROBE_VALUE(DESC_UNIT_DEGREE, 0x66646772);  // 'fdgr'
PROBE_VALUE(DESC_UNIT_TIME, 0x6666726d);    // 'ffrm'
// These gui ids must be macros, since PROBE_DEFINE asserts that the name expands, while the DTYPE_
// names above are enumerators.
PROBE_DEFINE(CUSTOMGUI_REALSLIDER, 1000489);
PROBE_DEFINE(CUSTOMGUI_STRING, 130);
PROBE_DEFINE(CUSTOMGUI_STRINGMULTI, 200000007);
PROBE_DEFINE(CUSTOMGUI_BOOL, 400006001);
PROBE_DEFINE(CUSTOMGUI_LINKBOX, 1009415);
// BaseBitmap::SetData below takes such an Int32 id together with a GeData.
PROBE_DEFINE(BASEBITMAP_DATA_GUIPIXELRATIO, 100);

// ---- Parameters of host objects, tags and materials (the description headers name them globally).
PROBE_VALUE(::PRIM_SPHERE_RAD, 1110);
// Qualified with ::, so lookup starts at the global namespace, where the description headers
// declare these names. It does not start inside this anonymous namespace with its using-directive.
// The ids 1110 to 1112 are consecutive, and the sphere types take 0 to 5.
PROBE_VALUE(::PRIM_SPHERE_SUB, 1111);
PROBE_VALUE(::PRIM_SPHERE_TYPE, 1112);
PROBE_VALUE(::PRIM_SPHERE_TYPE_STANDARD, 0);
PROBE_VALUE(::PRIM_SPHERE_TYPE_TETRA, 1);
PROBE_VALUE(::PRIM_SPHERE_TYPE_HEXA, 2);
PROBE_VALUE(::PRIM_SPHERE_TYPE_OCTA, 3);
PROBE_VALUE(::PRIM_SPHERE_TYPE_ICOSA, 4);
PROBE_VALUE(::PRIM_SPHERE_TYPE_HEMISPHERE, 5);
// The spline settings take 1001 to 1003, and their interpolation modes take 0 to 2.
PROBE_VALUE(::SPLINEOBJECT_INTERPOLATION, 1001);
PROBE_VALUE(::SPLINEOBJECT_CLOSED, 1002);
PROBE_VALUE(::SPLINEOBJECT_SUB, 1003);
PROBE_VALUE(::SPLINEOBJECT_INTERPOLATION_NONE, 0);
PROBE_VALUE(::SPLINEOBJECT_INTERPOLATION_NATURAL, 1);
PROBE_VALUE(::SPLINEOBJECT_INTERPOLATION_UNIFORM, 2);
// The offsets are 1000 and 1001, the lengths are 1002 and 1003 (probed further down), and the
// projection is 1004. The material is at 1010 and the tiles at 1014 and 1015.
PROBE_VALUE(::TEXTURETAG_OFFSETX, 1000);
PROBE_VALUE(::TEXTURETAG_OFFSETY, 1001);
PROBE_VALUE(::TEXTURETAG_PROJECTION, 1004);
PROBE_VALUE(::TEXTURETAG_MATERIAL, 1010);
PROBE_VALUE(::TEXTURETAG_TILESX, 1014);
PROBE_VALUE(::TEXTURETAG_TILESY, 1015);
PROBE_VALUE(::TEXTURETAG_LENGTHX, 1002);
PROBE_VALUE(::TEXTURETAG_LENGTHY, 1003);
// GeGetCinemaInfo below takes a CINEMAINFO and answers a UInt32.
PROBE_VALUE(CINEMAINFO::FORBID_GUI, 9);
PROBE_DEFINE(MSG_GETALLASSETS, 112004);
PROBE_DEFINE(MSG_RENAMETEXTURES, 112010);
// The value is an expression: 4 plus 1 shifted left by 30, which gives 1073741828. It still fits a
// positive Int32, and the Int64 cast compares the whole sum, not just the low bits.
PROBE_DEFINE(MSG_MULTI_MARKMATERIALS, 4 | (1 << 30));
PROBE_DEFINE(MSG_MULTI_CLEARSUGGESTEDFOLDER, 200000040);
// Equal to the low part of MSG_MULTI_MARKMATERIALS above. Both are pinned separately.
PROBE_DEFINE(BIT_MATMARK, 4);
PROBE_VALUE(ASSETDATA_FLAG::NONE, 0);
PROBE_VALUE(UNDOTYPE::CHANGE_SMALL, 42);
// The projections probed are 0, 2, 3 and 6. The values in between are not pinned here.
PROBE_VALUE(::TEXTURETAG_PROJECTION_SPHERICAL, 0);
PROBE_VALUE(::TEXTURETAG_PROJECTION_FLAT, 2);
PROBE_VALUE(::TEXTURETAG_PROJECTION_CUBIC, 3);
PROBE_VALUE(::TEXTURETAG_PROJECTION_UVW, 6);
// The object-color modes 0 to 2 sit beside the property group id 802. Set/GetColorProperties below
// exchange them through ObjectColorProperties.
PROBE_VALUE(::ID_OBJECTPROPERTIES, 802);
PROBE_VALUE(::ID_BASEOBJECT_USECOLOR_OFF, 0);
PROBE_VALUE(::ID_BASEOBJECT_USECOLOR_AUTOMATIC, 1);
PROBE_VALUE(::ID_BASEOBJECT_USECOLOR_ALWAYS, 2);
PROBE_VALUE(::MATERIAL_COLOR_COLOR, 2100);

// ---- Value types.
static_assert(std::is_same_v<Int32, std::int32_t> && std::is_same_v<Int64, std::int64_t> &&
              std::is_same_v<Int, std::int64_t> && std::is_same_v<Float, double> && std::is_same_v<Bool, bool> &&
              std::is_same_v<Char, char> && std::is_same_v<Utf32Char, char32_t>);
// Because the classic string derives from the core one, setters below that take const
// maxon::String& (SetName, SetString, RegisterDescription) accept a cinema::String with no
// conversion.
static_assert(std::is_base_of_v<maxon::String, cinema::String>, "the classic string extends the core one");
static_assert(std::is_same_v<Vector, maxon::Vector>);
// A Vector is made explicitly: no conversion from one number, no copy-initialisation from a braced list.
template <typename V>
concept BracedCopyInitialised = requires(void (*take)(V)) { take({1.0, 2.0, 3.0}); };
// The concept passes {1.0, 2.0, 3.0} to a function taking V by value. This copy-list-initialises
// the parameter, which does not compile when the matching constructor is explicit. So Vector(x, y,
// z) must compile, but the braced form in that position must not.
static_assert(std::is_constructible_v<Vector, Float, Float, Float> && !BracedCopyInitialised<Vector>);
// No single Float becomes a Vector, so passing 1.0 where a Vector is wanted is a compile error,
// not a silent (1, 1, 1).
static_assert(!std::is_convertible_v<Float, Vector>);
// The dot product answers a scalar Float, and the cross product answers a Vector.
static_assert(std::is_same_v<decltype(Dot(Vector(), Vector())), Float>);
static_assert(std::is_same_v<decltype(Cross(Vector(), Vector())), Vector>);

// ---- Strings.
PROBE_FUNCTION(maxon::String::GetLength, Int (maxon::String::*)() const);
PROBE_FUNCTION(maxon::String::IsEmpty, Bool (maxon::String::*)() const);
PROBE_FUNCTION(maxon::String::IsPopulated, Bool (maxon::String::*)() const);
// Trim works in place and answers a Result<void>. A caller must take it with iferr_return or
// iferr, as any other fallible call.
PROBE_FUNCTION(maxon::String::Trim, maxon::Result<void> (maxon::String::*)());
// Indexing a const string answers the character by value, not a reference, so no character can be
// written through [].
static_assert(std::is_same_v<decltype(std::declval<const maxon::String&>()[Int()]), Utf32Char>);
// The length answer is Int32, while the buffer size passed to GetCString is Int. The two widths
// differ.
PROBE_FUNCTION(cinema::String::GetCStringLen, Int32 (cinema::String::*)(STRINGENCODING) const);
PROBE_FUNCTION(cinema::String::GetCString, Int32 (cinema::String::*)(Char*, Int, STRINGENCODING) const);
// Default arguments are not part of a function's type. The probe fixes all three parameters but
// not which of them may be left out at a call.
PROBE_FUNCTION(cinema::String::SetCString, void (cinema::String::*)(const Char*, Int, STRINGENCODING));
PROBE_FUNCTION(cinema::String::SubStr, cinema::String (cinema::String::*)(Int, Int) const);
// The found position comes back through the Int32* and the Bool says whether there was one. The
// Int is where the search starts.
PROBE_FUNCTION(cinema::String::FindFirst, Bool (cinema::String::*)(Utf32Char, Int32*, Int) const);
PROBE_FUNCTION(cinema::String::FindLast, Bool (cinema::String::*)(Utf32Char, Int32*, Int) const);
PROBE_FUNCTION(cinema::String::ToUpper, cinema::String (cinema::String::*)() const);
PROBE_FUNCTION(cinema::String::ToLower, cinema::String (cinema::String::*)() const);
// Each conversion reports failure through its Bool* and answers the number.
PROBE_FUNCTION(cinema::String::ToInt32, Int32 (cinema::String::*)(Bool*) const);
PROBE_FUNCTION(cinema::String::ToInt64, Int64 (cinema::String::*)(Bool*) const);
PROBE_FUNCTION(cinema::String::ToFloat, Float (cinema::String::*)(Bool*) const);

// ---- The error system and the array.
PROBE_FUNCTION(maxon::BaseArray<Int32>::GetCount, Int (maxon::BaseArray<Int32>::*)() const);
// The capacity can exceed GetCount; the difference is what can be appended before the array must
// grow again.
PROBE_FUNCTION(maxon::BaseArray<Int32>::GetCapacityCount, Int (maxon::BaseArray<Int32>::*)() const);
PROBE_FUNCTION(maxon::BaseArray<Int32>::Flush, void (maxon::BaseArray<Int32>::*)());
PROBE_FUNCTION(maxon::BaseArray<Int32>::Reset, void (maxon::BaseArray<Int32>::*)());
// static_cast to this exact member pointer selects the non-const GetFirst among any overloads.
// With no match the cast, and so the build, fails.
PROBE_FUNCTION(maxon::BaseArray<Int32>::GetFirst, Int32* (maxon::BaseArray<Int32>::*)());
// On success Append answers a reference to the new element, not a copy. resultbase_test compares
// that address with &a[1].
static_assert(std::is_same_v<decltype(std::declval<maxon::BaseArray<Int32>&>().Append(Int32())),
                             maxon::ResultRef<Int32>>);
static_assert(std::is_same_v<decltype(std::declval<maxon::BaseArray<Int32>&>().CopyFrom(
                                 std::declval<const maxon::BaseArray<Int32>&>())),
                             maxon::Result<void>>);
// EnsureCapacity answers the memory-only result type, while CopyFrom answers a general
// Result<void>.
static_assert(std::is_same_v<decltype(std::declval<maxon::BaseArray<Int32>&>().EnsureCapacity(Int())),
                             maxon::ResultMem>);
// Code that needs a raw pointer into the array must use GetFirst, because Begin answers an
// iterator.
static_assert(!std::is_pointer_v<decltype(std::declval<maxon::BaseArray<Int32>&>().Begin())>,
              "Begin is an iterator; GetFirst gives the pointer");
// NewObjClear answers the plain pointer (nullptr when the memory could not be had), NewObj a Result.
static_assert(std::is_same_v<decltype(NewObjClear(Int32)), Int32*>);
// decltype does not evaluate its operand, so these checks fix the result types without allocating
// anything.
static_assert(std::is_same_v<decltype(NewObj(Int32)), maxon::ResultPtr<Int32>>);

// ---- Nodes, containers, values.
PROBE_FUNCTION(GeListNode::GetType, Int32 (GeListNode::*)() const);
// Both insert functions take the new parent. InsertUnder and InsertUnderLast are separate names,
// not overloads.
PROBE_FUNCTION(GeListNode::InsertUnder, void (GeListNode::*)(GeListNode*));
PROBE_FUNCTION(GeListNode::InsertUnderLast, void (GeListNode::*)(GeListNode*));
PROBE_FUNCTION(GeListNode::Remove, void (GeListNode::*)());
// The Int32 is a message id such as the MSG_ constants above, and the void* carries that message's
// data.
PROBE_FUNCTION(GeListNode::Message, Bool (GeListNode::*)(Int32, void*));
// SetName takes a second Bool, so the one-argument calls in the tests rely on a default that this
// probe does not pin.
PROBE_FUNCTION(BaseList2D::SetName, void (BaseList2D::*)(const maxon::String&, Bool));
// The two GetDataInstance overloads are each selected by their own cast. The const one answers a
// const container.
PROBE_FUNCTION(BaseList2D::GetDataInstance, BaseContainer* (BaseList2D::*)());
PROBE_FUNCTION(BaseList2D::GetDataInstance, const BaseContainer* (BaseList2D::*)() const);
PROBE_FUNCTION(BaseList2D::SetDirty, void (BaseList2D::*)(DIRTYFLAGS));
PROBE_FUNCTION(BaseList2D::FindCTrack, CTrack* (BaseList2D::*)(const DescID&));
PROBE_FUNCTION(BaseList2D::IsInstanceOf, Bool (BaseList2D::*)(Int32) const);
PROBE_FUNCTION(BaseList2D::SetParameter, Bool (BaseList2D::*)(const DescID&, const GeData&, DESCFLAGS_SET));
// Each getter takes the id and a value to answer when the id is absent.
PROBE_FUNCTION(BaseContainer::GetInt32, Int32 (BaseContainer::*)(Int32, Int32) const);
PROBE_FUNCTION(BaseContainer::GetFloat, Float (BaseContainer::*)(Int32, Float) const);
PROBE_FUNCTION(BaseContainer::GetBool, Bool (BaseContainer::*)(Int32, Bool) const);
PROBE_FUNCTION(BaseContainer::GetVector, Vector (BaseContainer::*)(Int32, const Vector&) const);
PROBE_FUNCTION(BaseContainer::GetString, cinema::String (BaseContainer::*)(Int32, const maxon::String&) const);
PROBE_FUNCTION(BaseContainer::GetFilename, Filename (BaseContainer::*)(Int32, const Filename&) const);
// A writable document gives a writable node, a const one a const node.
PROBE_FUNCTION(BaseContainer::GetLink, BaseList2D* (BaseContainer::*)(Int32, BaseDocument*, Int32) const);
PROBE_FUNCTION(BaseContainer::GetLink, const BaseList2D* (BaseContainer::*)(Int32, const BaseDocument*, Int32) const);
// A two-argument call with nullptr for the document must compile without ambiguity and answer the
// writable node.
static_assert(std::is_same_v<decltype(std::declval<const BaseContainer&>().GetLink(1, nullptr)), BaseList2D*>);
PROBE_FUNCTION(BaseContainer::SetInt32, void (BaseContainer::*)(Int32, Int32));
PROBE_FUNCTION(BaseContainer::SetFloat, void (BaseContainer::*)(Int32, Float));
PROBE_FUNCTION(BaseContainer::SetBool, void (BaseContainer::*)(Int32, Bool));
PROBE_FUNCTION(BaseContainer::SetVector, void (BaseContainer::*)(Int32, const Vector&));
PROBE_FUNCTION(BaseContainer::SetString, void (BaseContainer::*)(Int32, const maxon::String&));
PROBE_FUNCTION(BaseContainer::SetContainer, void (BaseContainer::*)(Int32, const BaseContainer&));
// SetLink stores a const C4DAtomGoal*, so a const node can be linked.
PROBE_FUNCTION(BaseContainer::SetLink, void (BaseContainer::*)(Int32, const C4DAtomGoal*));
PROBE_FUNCTION(BaseContainer::SetData, Bool (BaseContainer::*)(Int32, const GeData&));
// GeData getters take no default; the GetType check below tells which one fits.
PROBE_FUNCTION(GeData::GetInt32, Int32 (GeData::*)() const);
PROBE_FUNCTION(GeData::GetFloat, Float (GeData::*)() const);
PROBE_FUNCTION(GeData::GetType, Int32 (GeData::*)() const);

// ---- Objects, tags, documents.
PROBE_FUNCTION(BaseObject::Alloc, BaseObject* (*)(Int32));
// Free takes the pointer by reference, which lets it clear the caller's variable. It cannot be
// called on a temporary such as a cast.
PROBE_FUNCTION(BaseObject::Free, void (*)(BaseObject*&));
PROBE_FUNCTION(BaseObject::GetCache, BaseObject* (BaseObject::*)());
PROBE_FUNCTION(BaseObject::SetRelPos, void (BaseObject::*)(const Vector&));
// MakeTag takes the tag type and a tag to insert after.
PROBE_FUNCTION(BaseObject::MakeTag, BaseTag* (BaseObject::*)(Int32, BaseTag*));
PROBE_FUNCTION(BaseObject::InsertTag, void (BaseObject::*)(BaseTag*, BaseTag*));
PROBE_FUNCTION(BaseObject::SetColorProperties, void (BaseObject::*)(ObjectColorProperties*));
PROBE_FUNCTION(BaseObject::GetColorProperties, void (BaseObject::*)(ObjectColorProperties*) const);
// CheckCache and IsDirty are const and may be called on a const object.
PROBE_FUNCTION(BaseObject::CheckCache, Bool (BaseObject::*)(const HierarchyHelp*) const);
PROBE_FUNCTION(BaseObject::IsDirty, Bool (BaseObject::*)(DIRTYFLAGS) const);
// Points objects: polygon objects and splines share their points through PointObject.
static_assert(std::is_base_of_v<BaseObject, PointObject> && std::is_base_of_v<PointObject, PolygonObject> &&
              std::is_base_of_v<PointObject, SplineObject>);
// Reading and writing use separate names (GetPointR, GetPointW), not const overloads. A read
// through a const object can never reach the writable pointer.
PROBE_FUNCTION(PointObject::GetPointR, const Vector* (PointObject::*)() const);
PROBE_FUNCTION(PointObject::GetPointW, Vector* (PointObject::*)());
PROBE_FUNCTION(PointObject::GetPointCount, Int32 (PointObject::*)() const);
// Alloc takes two Int32 counts, and each polygon object is released through the static Free taking
// a pointer reference.
PROBE_FUNCTION(PolygonObject::Alloc, PolygonObject* (*)(Int32, Int32));
PROBE_FUNCTION(PolygonObject::Free, void (*)(PolygonObject*&));
PROBE_FUNCTION(PolygonObject::GetPolygonR, const CPolygon* (PolygonObject::*)() const);
PROBE_FUNCTION(PolygonObject::GetPolygonW, CPolygon* (PolygonObject::*)());
PROBE_FUNCTION(PolygonObject::GetPolygonCount, Int32 (PolygonObject::*)() const);
// A polygon: four point indices, a triangle made with three.
static_assert(std::is_same_v<decltype(CPolygon::a), Int32> && std::is_same_v<decltype(CPolygon::b), Int32> &&
              std::is_same_v<decltype(CPolygon::c), Int32> && std::is_same_v<decltype(CPolygon::d), Int32>);
// Four Int32 members and no padding or further member. So an array of n polygons occupies 4 × n
// Int32 values, 16 bytes each.
static_assert(sizeof(CPolygon) == 4 * sizeof(Int32));
// A triangle is made with three indices; the fourth then takes a value that IsTriangle recognises.
static_assert(std::is_default_constructible_v<CPolygon> &&
              std::is_constructible_v<CPolygon, Int32, Int32, Int32> &&
              std::is_constructible_v<CPolygon, Int32, Int32, Int32, Int32>);
PROBE_FUNCTION(CPolygon::IsTriangle, Bool (CPolygon::*)() const);
// UVW tags: a variable tag of one UVWStruct per polygon.
static_assert(std::is_base_of_v<BaseTag, VariableTag> && std::is_base_of_v<VariableTag, UVWTag>);
// The per-polygon count of a variable tag is an Int32, like GetPolygonCount.
PROBE_FUNCTION(VariableTag::GetDataCount, Int32 (VariableTag::*)() const);
PROBE_FUNCTION(UVWTag::Alloc, UVWTag* (*)(Int32));
PROBE_FUNCTION(UVWTag::Free, void (*)(UVWTag*&));
// GetSlow and SetSlow are members that take an index. Get and Set below are static and work on a
// handle fetched once with GetDataAddressR or GetDataAddressW.
PROBE_FUNCTION(UVWTag::GetSlow, UVWStruct (UVWTag::*)(Int32));
PROBE_FUNCTION(UVWTag::SetSlow, void (UVWTag::*)(Int32, const UVWStruct&));
PROBE_FUNCTION(UVWTag::GetDataAddressR, ConstUVWHandle (UVWTag::*)() const);
PROBE_FUNCTION(UVWTag::GetDataAddressW, UVWHandle (UVWTag::*)());
PROBE_FUNCTION(UVWTag::Get, void (*)(ConstUVWHandle, Int32, UVWStruct&));
PROBE_FUNCTION(UVWTag::Set, void (*)(UVWHandle, Int32, const UVWStruct&));
// The handles are untyped pointers, so the compiler cannot tell a UVW handle from any other void*.
static_assert(std::is_same_v<UVWHandle, void*> && std::is_same_v<ConstUVWHandle, const void*>);
// One UVWStruct holds four Vectors, one per polygon corner, and a three-corner form can be built
// too.
static_assert(std::is_same_v<decltype(UVWStruct::a), Vector> &&
              std::is_same_v<decltype(UVWStruct::b), Vector> &&
              std::is_same_v<decltype(UVWStruct::c), Vector> &&
              std::is_same_v<decltype(UVWStruct::d), Vector>);
static_assert(std::is_constructible_v<UVWStruct, const Vector&, const Vector&, const Vector&> &&
              std::is_constructible_v<UVWStruct, const Vector&, const Vector&, const Vector&, const Vector&>);
// Alloc takes the point count and one of the SPLINETYPE values probed above.
PROBE_FUNCTION(SplineObject::Alloc, SplineObject* (*)(Int32, SPLINETYPE));
PROBE_FUNCTION(SplineObject::GetPointW, Vector* (SplineObject::*)());
// Tangents are written through their own pointer, alongside GetPointW.
PROBE_FUNCTION(SplineObject::GetTangentW, Tangent* (SplineObject::*)());
// HierarchyHelp gives a const document, a Float level of detail and the thread, and each getter is
// const.
PROBE_FUNCTION(HierarchyHelp::GetDocument, const BaseDocument* (HierarchyHelp::*)() const);
PROBE_FUNCTION(HierarchyHelp::GetLOD, Float (HierarchyHelp::*)() const);
PROBE_FUNCTION(HierarchyHelp::GetThread, BaseThread* (HierarchyHelp::*)() const);
// GeneratePrimitive takes the const document, the primitive type, its settings, the level of
// detail, a Bool and the thread.
PROBE_FUNCTION(GeneratePrimitive,
               BaseObject* (*)(const BaseDocument*, Int32, const BaseContainer&, Float, Bool, BaseThread*));
// TextureTag::Alloc takes no type, unlike BaseObject::Alloc and BaseMaterial::Alloc.
PROBE_FUNCTION(TextureTag::Alloc, TextureTag* (*)());
PROBE_FUNCTION(TextureTag::SetMaterial, void (TextureTag::*)(BaseMaterial*));
PROBE_FUNCTION(TextureTag::GetMaterial, BaseMaterial* (TextureTag::*)(Bool) const);
PROBE_FUNCTION(BaseMaterial::Alloc, BaseMaterial* (*)(Int32));
PROBE_FUNCTION(CTrack::Remove, void (CTrack::*)());
PROBE_FUNCTION(BaseDocument::Alloc, BaseDocument* (*)());
// InsertObject takes the object, then two neighbour pointers, then two Bools.
PROBE_FUNCTION(BaseDocument::InsertObject, void (BaseDocument::*)(BaseObject*, BaseObject*, BaseObject*, Bool, Bool));
PROBE_FUNCTION(BaseDocument::InsertMaterial, void (BaseDocument::*)(BaseMaterial*, BaseMaterial*, Bool));
// A priority is passed as a plain Int32, in the same range as the EXECUTIONPRIORITY values above.
PROBE_FUNCTION(PriorityList::Add, void (PriorityList::*)(BaseList2D*, Int32, EXECUTIONFLAGS));
PROBE_FUNCTION(BaseBitmap::Alloc, BaseBitmap* (*)());
PROBE_FUNCTION(BaseBitmap::Free, void (*)(BaseBitmap*&));
// Loading a bitmap answers an IMAGERESULT, where success is 1 and failure negative.
PROBE_FUNCTION(BaseBitmap::Init, IMAGERESULT (BaseBitmap::*)(const Filename&, Int32, Bool*));
PROBE_FUNCTION(BaseBitmap::SetData, Bool (BaseBitmap::*)(Int32, const GeData&));

// ---- Owning pointers: move-only, made explicitly, handing on or freeing what they hold.
static_assert(!std::is_copy_constructible_v<AutoFree<BaseObject>> && std::is_move_constructible_v<AutoFree<BaseObject>>);
// The constructor from a raw pointer is explicit, so a BaseObject* never silently becomes an
// owner. Ownership is taken only where AutoFree is written out.
static_assert(std::is_constructible_v<AutoFree<BaseObject>, BaseObject*> &&
              !std::is_convertible_v<BaseObject*, AutoFree<BaseObject>>);
// Release hands on the pointer without freeing it. Free frees what is held, and Set takes a new
// pointer.
PROBE_FUNCTION(AutoFree<BaseObject>::Release, BaseObject* (AutoFree<BaseObject>::*)());
PROBE_FUNCTION(AutoFree<BaseObject>::Free, void (AutoFree<BaseObject>::*)());
PROBE_FUNCTION(AutoFree<BaseObject>::Set, void (AutoFree<BaseObject>::*)(BaseObject*));
PROBE_FUNCTION(SplineObject::Free, void (*)(SplineObject*&));

// ---- Descriptions.
PROBE_FUNCTION(Description::LoadDescription, Bool (Description::*)(Int32));
// The single DescID comes back as a pointer to a const DescID.
PROBE_FUNCTION(Description::GetSingleDescID, const DescID* (Description::*)());
PROBE_FUNCTION(Description::SetParameter, Bool (Description::*)(const DescID&, const BaseContainer&, const DescID&));
// IsPartOf reports through its Int32* alongside the Bool.
PROBE_FUNCTION(DescID::IsPartOf, Bool (DescID::*)(const DescID&, Int32*) const);
// The default settings come back as a BaseContainer by value.
PROBE_FUNCTION(GetCustomDataTypeDefault, BaseContainer (*)(Int32));

// ---- Files and streams.
PROBE_FUNCTION(Filename::GetSuffix, cinema::String (Filename::*)() const);
PROBE_FUNCTION(Filename::GetString, cinema::String (Filename::*)() const);
PROBE_FUNCTION(Filename::IsPopulated, Bool (Filename::*)() const);
// The Bool selects a second mode of the existence check beside the file name.
PROBE_FUNCTION(GeFExist, Bool (*)(const Filename&, Bool));
// Each reader answers success as a Bool and writes the value through its pointer. Writers take the
// value or a const reference, and GetError answers a FILEERROR.
PROBE_FUNCTION(HyperFile::ReadInt32, Bool (HyperFile::*)(Int32*));
PROBE_FUNCTION(HyperFile::ReadFloat, Bool (HyperFile::*)(Float*));
PROBE_FUNCTION(HyperFile::ReadBool, Bool (HyperFile::*)(Bool*));
PROBE_FUNCTION(HyperFile::ReadVector, Bool (HyperFile::*)(Vector*));
PROBE_FUNCTION(HyperFile::ReadString, Bool (HyperFile::*)(maxon::String*));
PROBE_FUNCTION(HyperFile::WriteInt32, Bool (HyperFile::*)(Int32));
PROBE_FUNCTION(HyperFile::WriteFloat, Bool (HyperFile::*)(Float));
PROBE_FUNCTION(HyperFile::WriteBool, Bool (HyperFile::*)(Bool));
PROBE_FUNCTION(HyperFile::WriteVector, Bool (HyperFile::*)(const Vector&));
PROBE_FUNCTION(HyperFile::WriteString, Bool (HyperFile::*)(const maxon::String&));
PROBE_FUNCTION(HyperFile::GetError, FILEERROR (HyperFile::*)() const);

// ---- Dialogs, resources, registration, the plug-in entry.
PROBE_FUNCTION(GeOutString, GEMB_R (*)(const maxon::String&, GEMB));
PROBE_FUNCTION(MessageDialog, void (*)(const maxon::String&));
PROBE_FUNCTION(QuestionDialog, Bool (*)(const maxon::String&));
// The const on GeGetPluginPath's result is part of its type, so this probe tells it apart from
// GeGetPluginResourcePath's plain Filename.
PROBE_FUNCTION(GeGetPluginPath, const Filename (*)());
PROBE_FUNCTION(GeGetPluginResourcePath, Filename (*)());
// GeLoadString answers a reference to a string it keeps, not a copy.
PROBE_FUNCTION(GeLoadString, const cinema::String& (*)(Int32));
// Both Init overloads must exist; each cast selects exactly one.
PROBE_FUNCTION(GeResource::Init, Bool (GeResource::*)());
PROBE_FUNCTION(GeResource::Init, Bool (GeResource::*)(const Filename&, Bool));
PROBE_FUNCTION(GeResource::Free, void (GeResource::*)());
PROBE_FUNCTION(RegisterDescription, Bool (*)(Int32, const maxon::String&, LocalResource*));
// RegisterObjectPlugin takes seven parameters, among them an allocator pointer, a description name
// and an icon bitmap.
PROBE_FUNCTION(RegisterObjectPlugin,
               Bool (*)(Int32, const maxon::String&, Int32, DataAllocator*, const maxon::String&, BaseBitmap*, Int32));
PROBE_FUNCTION(PluginStart, Bool (*)());
PROBE_FUNCTION(PluginEnd, void (*)());
PROBE_FUNCTION(PluginMessage, Bool (*)(Int32, void*));
// DataAllocator is a function type, not a pointer, so the DataAllocator* above points to a
// function taking nothing and answering a NodeData*.
static_assert(std::is_same_v<DataAllocator, NodeData*()>);
// ---- The overrides the module implements.
PROBE_FUNCTION(NodeData::Init, Bool (NodeData::*)(GeListNode*, Bool));
PROBE_FUNCTION(NodeData::Free, void (NodeData::*)(GeListNode*));
PROBE_FUNCTION(NodeData::Read, Bool (NodeData::*)(GeListNode*, HyperFile*, Int32));
// Write is const and takes a const node, while Read takes a writable node and a version number.
PROBE_FUNCTION(NodeData::Write, Bool (NodeData::*)(const GeListNode*, HyperFile*) const);
PROBE_FUNCTION(NodeData::CopyTo,
               Bool (NodeData::*)(NodeData*, const GeListNode*, GeListNode*, COPYFLAGS, AliasTrans*) const);
PROBE_FUNCTION(NodeData::Message, Bool (NodeData::*)(GeListNode*, Int32, void*));
// The flags come back through the reference, and the call is const.
PROBE_FUNCTION(NodeData::GetDDescription, Bool (NodeData::*)(const GeListNode*, Description*, DESCFLAGS_DESC&) const);
PROBE_FUNCTION(NodeData::GetDEnabling, Bool (NodeData::*)(const GeListNode*, const DescID&, const GeData&,
                                                           DESCFLAGS_ENABLE, const BaseContainer*) const);
// AddToExecution receives the PriorityList whose Add is probed above. Execute answers an
// EXECUTIONRESULT, and GetVirtualObjects answers the generated object.
PROBE_FUNCTION(ObjectData::AddToExecution, Bool (ObjectData::*)(BaseObject*, PriorityList*));
PROBE_FUNCTION(ObjectData::Execute,
               EXECUTIONRESULT (ObjectData::*)(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS));
PROBE_FUNCTION(ObjectData::GetVirtualObjects, BaseObject* (ObjectData::*)(BaseObject*, const HierarchyHelp*));

// ---- Threads, what the application allows, dirty counts.
PROBE_FUNCTION(BaseThread::TestBreak, Bool (BaseThread::*)());
// Both thread checks take nothing and answer a Bool.
PROBE_FUNCTION(GeIsMainThread, Bool (*)());
PROBE_FUNCTION(GeIsMainThreadAndNoDrawThread, Bool (*)());
PROBE_FUNCTION(GeGetCinemaInfo, UInt32 (*)(CINEMAINFO));
// The dirty count is a UInt32, and SetDataNoDirty stores a value without raising it.
PROBE_FUNCTION(BaseContainer::GetDirty, UInt32 (BaseContainer::*)() const);
PROBE_FUNCTION(BaseContainer::SetDataNoDirty, Bool (BaseContainer::*)(Int32, const GeData&));
// The probe's second half, in this unit and namespace.
#include "sdk_probe_part2.h"
} // namespace
