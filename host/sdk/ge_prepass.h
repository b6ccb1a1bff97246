// Basic types, ids, flags and enumerations of the classic API.
#pragma once

#include "maxon/apibase.h"
#include "maxon/math/vec.h"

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
using maxon::UChar;
using maxon::UInt;
using maxon::UInt32;
using maxon::Utf16Char;
using maxon::Utf32Char;
using maxon::Vector;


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
    PARAM_SET = 2,
    USERINTERACTION = 4,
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

// Bits of a node: a material marked as used (MSG_MULTI_MARKMATERIALS).
#define BIT_MATMARK (1 << 2)

// What MSG_GETALLASSETS asks for.
enum class ASSETDATA_FLAG
{
    NONE = 0,
    CURRENTFRAMEONLY = (1 << 0),
    TEXTURESONLY = (1 << 1),
    NET = (1 << 2),
    CURRENTTAKEONLY = (1 << 3),
    WITHCACHES = (1 << 4),
    NOSUBSTANCES = (1 << 5),
    MULTIPLEUSE = (1 << 6),
    NOMISSING = (1 << 7),
    NODOCUMENT = (1 << 8),
    COLLECT_NODES_ASSETS = (1 << 9)
};

// Kinds of undo step.
enum class UNDOTYPE
{
    NONE = 0,
    CHANGE_SMALL = 42
};

// What GeGetCinemaInfo answers about the running application.
enum class CINEMAINFO
{
    TABLETT = 4,
    OPENGL = 7,
    TABLETT_HIRES = 8,
    FORBID_GUI = 9,
    MINIMAL_VIEWPORT = 10,
    LISTEN = 11,
    WATCH_PID = 12,
    SETFOREGROUND = 13,
    FORCEDIALOG = 14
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
    V_UNDEFINED = 0,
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
    WRONGTYPE = -2,
    OUTOFMEMORY = -3,
};

enum class FILEERROR : Int32
{
    NONE = 0,
    OPEN = -1,
    READ = -3,
    OUTOFMEMORY = -7,
    WRONG_VALUE = -100, // a stream value of another type than the one read
};

// Encodings of C strings.
enum class STRINGENCODING : Int32
{
    XBIT = 0, // the system's 8-bit encoding
    BIT7 = 2,
    BIT7HEX = 3,
    UTF8 = 4,
};

// Node types: host objects, tags, materials and tracks.
#define Opolygon 5100
#define Ospline 5101
#define Osweep 5118
#define Oinstance 5126
#define Onull 5140
#define Osphere 5160
#define Tpoint 5600
#define Tphong 5612
#define Ttexture 5616
#define Ttangent 5617
#define Tuvw 5671
#define Mbase 5702
#define Mmaterial 5703
#define CTbase 5350

// Object plug-in info flags.
#define OBJECT_MODIFIER 1
#define OBJECT_HIERARCHYMODIFIER 2
#define OBJECT_GENERATOR 4
#define OBJECT_INPUT 8
#define OBJECT_USECACHECOLOR 1024
#define OBJECT_CALL_ADDEXECUTION 32768

// Nodes enter the execution pass at these priorities from their AddToExecution.
#define EXECUTIONPRIORITY_INITIAL 1000
#define EXECUTIONPRIORITY_ANIMATION 2000
#define EXECUTIONPRIORITY_EXPRESSION 3000
#define EXECUTIONPRIORITY_DYNAMICS 4000
#define EXECUTIONPRIORITY_GENERATOR 5000

struct Tangent
{
    Vector vl, vr;
};
} // namespace cinema
