// Description ids and descriptions: the parameters of a node as the attribute manager shows them.
#pragma once

#include "c4d_basecontainer.h"

#include <vector>

namespace cinema
{
// Data types of description parameters.
enum DTYPE
{
    DTYPE_NONE = 0,
    DTYPE_GROUP = 1,
    DTYPE_COLOR = 3,
    DTYPE_BUTTON = 8,
    DTYPE_SEPARATOR = 11,
    DTYPE_STATICTEXT = 12,
    DTYPE_LONG = 15,
    DTYPE_REAL = 19,
    DTYPE_VECTOR = 23,
    DTYPE_STRING = 130,
    DTYPE_FILENAME = 131,
    DTYPE_BASELISTLINK = 133,
    DTYPE_BOOL = 400006001,
};

struct DescLevel
{
    Int32 id = 0;
    Int32 dtype = 0; // 0: any
    Int32 creator = 0; // 0: any

    constexpr DescLevel(Int32 t_id) : id(t_id) {}
    constexpr DescLevel(Int32 t_id, Int32 t_datatype, Int32 t_creator) : id(t_id), dtype(t_datatype), creator(t_creator)
    {
    }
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
    constexpr DescID() = default;
    // The levels in order, up to three.
    template <maxon::Int N>
    constexpr explicit DescID(maxon::IN_PLACE_TYPE, const DescLevel (&levels)[N]) : _depth(Int32(N))
    {
        static_assert(N >= 1 && N <= 3, "a DescID has one to three levels");
        for (maxon::Int i = 0; i < N; ++i)
            _levels[i] = levels[i];
    }
    // One level per argument: an Int32 id or a DescLevel.
    template <typename... T>
    static constexpr DescID Create(const T&... ids)
    {
        const DescLevel levels[] = {DescLevel(ids)...};
        return DescID(maxon::IN_PLACE, levels);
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
    DescLevel _levels[3] = {DescLevel(0), DescLevel(0), DescLevel(0)};
    Int32 _depth = 0;
};

// Description settings: the keys of a parameter's settings container.
enum DESC
{
    DESC_NAME = 1,
    DESC_SHORT_NAME = 2,
    DESC_VERSION = 3,
    DESC_CHILDREN = 4,
    DESC_MIN = 5,
    DESC_MAX = 6,
    DESC_MINEX = 7,
    DESC_MAXEX = 8,
    DESC_STEP = 9,
    DESC_ANIMATE = 10,
    DESC_ASKOBJECT = 11,
    DESC_UNIT = 12,
    DESC_PARENTGROUP = 13,
    DESC_CYCLE = 14,
    DESC_HIDE = 15,
    DESC_DEFAULT = 16,
    DESC_ACCEPT = 17,
    DESC_SEPARATORLINE = 18,
    DESC_REFUSE = 19,
    DESC_PARENTID = 20,
    DESC_CUSTOMGUI = 21,
    DESC_COLUMNS = 22,
    DESC_LAYOUTGROUP = 23,
    DESC_REMOVEABLE = 24,
    DESC_GUIOPEN = 25,
    DESC_EDITABLE = 26,
    DESC_MINSLIDER = 27,
    DESC_MAXSLIDER = 28,
    DESC_GROUPSCALEV = 29,
    DESC_SCALEH = 30,
    DESC_FITH = 33,
    DESC_CYCLEICONS = 36,
    DESC_PARENTMSG = 62,
    DESC_SHADERLINKFLAG = 65,
    DESC_ANIMATE_OFF = 0,
    DESC_ANIMATE_ON = 1,
    DESC_ANIMATE_MIX = 2,
    DESC_UNIT_FLOAT = 0x66726561,   // 'frea'
    DESC_UNIT_PERCENT = 0x66706374, // 'fpct'
    DESC_UNIT_METER = 0x666d6574,   // 'fmet'
    DESC_UNIT_DEGREE = 0x66646772,  // 'fdgr'
    DESC_UNIT_TIME = 0x6666726d,    // 'ffrm'
};

// Parameter interfaces.
#define CUSTOMGUI_REALSLIDER 1000489
#define CUSTOMGUI_STRING DTYPE_STRING
#define CUSTOMGUI_STRINGMULTI 200000007
#define CUSTOMGUI_BOOL DTYPE_BOOL

// A description as the attribute manager builds it: parameters with their settings, each under a parent.
class HOST_API Description
{
public:
    // Copies the registered static description of the node type into this one.
    Bool LoadDescription(Int32 type);
    // The one parameter the host asks for, or nullptr when the whole description is built.
    const DescID* GetSingleDescID() { return _hasSingle ? &_single : nullptr; }
    Bool SetParameter(const DescID& id, const BaseContainer& param, const DescID& groupid);

private:
    friend class HostDescriptionAccess;
    struct Entry
    {
        DescID id;
        BaseContainer settings;
        DescID parent;
    };
    std::vector<Entry> _entries;
    DescID _single;
    Bool _hasSingle = false;
};

// MSG_DESCRIPTION_COMMAND: a button was pressed.
struct DescriptionCommand
{
    DescID _descId;
};
} // namespace cinema

// The id of a parameter known when the module is built: ConstDescID(DescLevel(ID)).
#define ConstDescID(...) ::cinema::DescID(::maxon::IN_PLACE, {__VA_ARGS__})
// The id of a parameter worked out at run time: CreateDescID(DescLevel(id, dtype, 0)).
#define CreateDescID(...) ::cinema::DescID(::maxon::IN_PLACE, {__VA_ARGS__})
