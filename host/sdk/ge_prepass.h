// Basic types, ids, flags and enumerations of the classic API.
#pragma once

#include "maxon/apibase.h"
#include "maxon/vec.h"

namespace cinema
{
using maxon::Bool;
using maxon::Char;
using maxon::Cross;
using maxon::Dot;
using maxon::Float;
using maxon::Float32;
using maxon::Float64;
using maxon::Int;
using maxon::Int32;
using maxon::Int64;
using maxon::NOTOK;
using maxon::UChar;
using maxon::UInt;
using maxon::UInt32;
using maxon::Utf16Char;
using maxon::Utf32Char;
using maxon::Vector;

// Node types.
enum : Int32
{
    Ospline = 5101,
    Osweep = 5118,
    Onull = 5140,
    Osphere = 5160,
    Tpoint = 5600,
    Tphong = 5612,
    Ttexture = 5616,
    Ttangent = 5617,
    Mbase = 5702,
    Mmaterial = 5703,
    CTbase = 5350,
};

// Data types of description parameters.
enum : Int32
{
    DTYPE_NONE = 0,
    DTYPE_GROUP = 1,
    DTYPE_BUTTON = 2,
    DTYPE_COLOR = 3,
    DTYPE_STATICTEXT = 9,
    DTYPE_SEPARATOR = 14,
    DTYPE_LONG = 15,
    DTYPE_REAL = 19,
    DTYPE_VECTOR = 23,
    DTYPE_STRING = 130,
    DTYPE_FILENAME = 131,
    DTYPE_BASELISTLINK = 133,
    DTYPE_BOOL = 400006001,
};

// Object plug-in info flags.
enum : Int32
{
    OBJECT_MODIFIER = 1,
    OBJECT_HIERARCHYMODIFIER = 2,
    OBJECT_GENERATOR = 4,
    OBJECT_INPUT = 8,
    OBJECT_USECACHECOLOR = 1024,
    OBJECT_CALL_ADDEXECUTION = 32768,
};

enum class DIRTYFLAGS : Int32
{
    NONE = 0,
    MATRIX = 2,
    DATA = 4,
    CACHE = 16,
};

enum class COPYFLAGS : Int32
{
    NONE = 0,
};

enum class DESCFLAGS_DESC : Int32
{
    NONE = 0,
    RESOURCELOADED = 1,
    LOADED = 2,
};
inline DESCFLAGS_DESC operator|(DESCFLAGS_DESC a, DESCFLAGS_DESC b)
{
    return DESCFLAGS_DESC(Int32(a) | Int32(b));
}
inline DESCFLAGS_DESC& operator|=(DESCFLAGS_DESC& a, DESCFLAGS_DESC b)
{
    return a = a | b;
}
enum class DESCFLAGS_ENABLE : Int32
{
    NONE = 0,
};
enum class DESCFLAGS_SET : Int32
{
    NONE = 0,
    USERINTERACTION = 2,
};
enum class DESCFLAGS_GET : Int32
{
    NONE = 0,
};

enum class SPLINETYPE : Int32
{
    LINEAR = 0,
    CUBIC = 1,
    AKIMA = 2,
    BSPLINE = 3,
    BEZIER = 4,
};

// Nodes enter the execution pass at these priorities from their AddToExecution.
enum : Int32
{
    EXECUTIONPRIORITY_INITIAL = 1000,
    EXECUTIONPRIORITY_ANIMATION = 2000,
    EXECUTIONPRIORITY_EXPRESSION = 3000,
    EXECUTIONPRIORITY_DYNAMICS = 4000,
    EXECUTIONPRIORITY_GENERATOR = 5000,
};
enum class EXECUTIONFLAGS : Int32
{
    NONE = 0,
};
enum class EXECUTIONRESULT : Int32
{
    OK = 0,
    USERBREAK = 1,
    OUTOFMEMORY = 2,
};
enum class BUILDFLAGS : Int32
{
    NONE = 0,
};

// Buttons and icon of a message box, combined with |.
enum class GEMB : Int32
{
    OK = 0,
    OKCANCEL = 1,
    ABORTRETRYIGNORE = 2,
    YESNOCANCEL = 3,
    YESNO = 4,
    RETRYCANCEL = 5,
    ICONSTOP = 16,
    ICONQUESTION = 32,
    ICONEXCLAMATION = 48,
    ICONASTERISK = 64,
};
inline GEMB operator|(GEMB a, GEMB b)
{
    return GEMB(Int32(a) | Int32(b));
}
// The button that closed a message box.
enum class GEMB_R : Int32
{
    UNDEFINED = 0,
    V_OK = 1,
    V_CANCEL = 2,
    V_ABORT = 3,
    V_RETRY = 4,
    V_IGNORE = 5,
    V_YES = 6,
    V_NO = 7,
};

enum class IMAGERESULT : Int32
{
    OK = 1,
    NOTEXISTING = -1,
    WRONGTYPE = 2,
    OUTOFMEMORY = 3,
};

enum class FILEERROR : Int32
{
    NONE = 0,
    OPEN = 1,
    OUTOFMEMORY = 3,
    READ = 4,
    WRONG_VALUE = 5,
};

struct Tangent
{
    Vector vl, vr;
};
} // namespace cinema
