// The host's constants as the module uses them by name, against the numbers the host gives them: a wrong
// number here would pass every test that only uses the name.
#include <gtest/gtest.h>

#include "c4d.h"
#include "customgui_linkbox.h"
#include "obase.h"
#include "operatingsystem.h"
#include "osphere.h"
#include "ospline.h"
#include "ttexture.h"

namespace
{
using namespace cinema;

// Pairs the host's value, as compiled, with the number expected for it; `name` only labels
// failures.
struct Constant
{
    const char* name;
    Int64 value;
    Int64 expected;
};
// #name turns the expression into text for the failure message. The Int64 cast lets scoped enums
// and OR-ed flag combinations be compared with plain numbers.
#define CONSTANT(name, expected) Constant{#name, Int64(name), expected}

TEST(HostConstants, HaveTheHostsNumbers)
{
    // Grouped by use; each entry is a value the module passes or compares by name.
    const Constant constants[] = {
        // Node types.
        CONSTANT(Onull, 5140),
        CONSTANT(Osweep, 5118),
        CONSTANT(Osphere, 5160),
        CONSTANT(Ospline, 5101),
        CONSTANT(Tphong, 5612),
        CONSTANT(Ttexture, 5616),
        CONSTANT(Mbase, 5702),
        // Messages and their kinds.
        CONSTANT(MSG_UPDATE, 5),
        CONSTANT(MSG_CHANGE, 7),
        CONSTANT(MSG_DESCRIPTION_POSTSETPARAMETER, 17),
        CONSTANT(MSG_DESCRIPTION_COMMAND, 18),
        CONSTANT(MSG_DOCUMENTINFO, 1001078),
        CONSTANT(MSG_DOCUMENTINFO_TYPE_LOAD, 1001),
        CONSTANT(MSG_DOCUMENTINFO_TYPE_MERGE, 1002),
        // Generators and the execution pass.
        CONSTANT(DIRTYFLAGS::DATA, 4),
        CONSTANT(EXECUTIONPRIORITY_GENERATOR, 5000),
        CONSTANT(EXECUTIONRESULT::OK, 0),
        CONSTANT(EXECUTIONRESULT::OUTOFMEMORY, 2),
        CONSTANT(OBJECT_GENERATOR, 4),
        CONSTANT(OBJECT_USECACHECOLOR, 1024),
        CONSTANT(OBJECT_CALL_ADDEXECUTION, 32768),
        CONSTANT(API_VERSION, 2026000),
        // Parameters of the objects and tags the module makes.
        CONSTANT(PRIM_SPHERE_RAD, 1110),
        CONSTANT(PRIM_SPHERE_SUB, 1111),
        CONSTANT(SPLINEOBJECT_INTERPOLATION, 1001),
        CONSTANT(SPLINEOBJECT_CLOSED, 1002),
        CONSTANT(SPLINEOBJECT_SUB, 1003),
        CONSTANT(SPLINEOBJECT_INTERPOLATION_UNIFORM, 2),
        CONSTANT(TEXTURETAG_OFFSETX, 1000),
        CONSTANT(TEXTURETAG_OFFSETY, 1001),
        CONSTANT(TEXTURETAG_PROJECTION, 1004),
        CONSTANT(TEXTURETAG_TILESX, 1014),
        CONSTANT(TEXTURETAG_TILESY, 1015),
        CONSTANT(TEXTURETAG_PROJECTION_SPHERICAL, 0),
        CONSTANT(TEXTURETAG_PROJECTION_FLAT, 2),
        CONSTANT(TEXTURETAG_PROJECTION_CUBIC, 3),
        CONSTANT(TEXTURETAG_PROJECTION_UVW, 6),
        CONSTANT(ID_BASEOBJECT_USECOLOR_AUTOMATIC, 1),
        CONSTANT(SPLINETYPE::LINEAR, 0),
        CONSTANT(SPLINETYPE::BEZIER, 4),
        // Descriptions.
        CONSTANT(DESCFLAGS_DESC::LOADED, 2),
        CONSTANT(DTYPE_GROUP, 1),
        CONSTANT(DTYPE_LONG, 15),
        CONSTANT(DTYPE_REAL, 19),
        CONSTANT(DTYPE_STRING, 130),
        CONSTANT(DTYPE_BASELISTLINK, 133),
        CONSTANT(DTYPE_BOOL, 400006001),
        CONSTANT(DESC_NAME, 1),
        CONSTANT(DESC_SHORT_NAME, 2),
        CONSTANT(DESC_MIN, 5),
        CONSTANT(DESC_STEP, 9),
        CONSTANT(DESC_ANIMATE, 10),
        CONSTANT(DESC_UNIT, 12),
        CONSTANT(DESC_CYCLE, 14),
        CONSTANT(DESC_HIDE, 15),
        CONSTANT(DESC_DEFAULT, 16),
        CONSTANT(DESC_ACCEPT, 17),
        CONSTANT(DESC_CUSTOMGUI, 21),
        CONSTANT(DESC_COLUMNS, 22),
        CONSTANT(DESC_REMOVEABLE, 24),
        CONSTANT(DESC_MINSLIDER, 27),
        CONSTANT(DESC_MAXSLIDER, 28),
        CONSTANT(DESC_SCALEH, 30),
        CONSTANT(CUSTOMGUI_LINKBOX, 1009415),
        CONSTANT(CUSTOMGUI_REALSLIDER, 1000489),
        // Message boxes: 48 an OK box with an exclamation, 36 a yes/no question; yes answers 6.
        CONSTANT(GEMB::OK | GEMB::ICONEXCLAMATION, 48),
        CONSTANT(GEMB::YESNO | GEMB::ICONQUESTION, 36),
        CONSTANT(GEMB_R::V_YES, 6),
    };
    // EXPECT rather than ASSERT, so every mismatched constant is reported in one run, each
    // labelled with its name.
    for (const Constant& c : constants)
        EXPECT_EQ(c.value, c.expected) << c.name;
}
} // namespace
