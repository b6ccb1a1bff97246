// How the scene dump writes values: numbers that read back exactly, strings escaped, and its layout.
#include "dump.h"
#include "host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using host::Json;
using host::WriteJson;

// Integral doubles keep a ".0" so they read back as floats, while an integer Json prints bare.
TEST(DumpTest, FloatsAreShortestAndKeepAFraction)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Each double is written with the fewest digits that read back exactly. 25.0 stays plain but
    // 1e5 switches to exponent form with a sign and at least two exponent digits. NaN and
    // infinities, which JSON cannot hold, become null.
    for (const Case& c : {
             Case{25.0, "25.0"},
             Case{-0.0, "-0.0"},
             Case{0.1, "0.1"},
             Case{6693.099999999999, "6693.099999999999"}, // Grisu2 would add a digit
             Case{1e5, "1e+05"},
             Case{1e-7, "1e-07"},
             Case{5e-324, "5e-324"},
             Case{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
             Case{std::nan(""), "null"},
             Case{-std::numeric_limits<double>::infinity(), "null"},
         })
        EXPECT_EQ(WriteJson(Json(c.value)), c.text) << c.text;
    EXPECT_EQ(WriteJson(Json(25)), "25"); // integers stay integers
}

TEST(DumpTest, FloatsReadBackToTheSameDouble)
{
    // The fixed seed makes any failure reproducible.
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> coordinate(-1e4, 1e4);
    for (int i = 0; i < 20000; ++i)
    {
        // Coordinates as a molecule has them, and arbitrary bit patterns.
        double v = coordinate(random);
        // Odd rounds reinterpret a random 64-bit pattern as a double, reaching subnormals and huge
        // exponents. NaN and infinities are skipped because they are written as null.
        if (i % 2 == 1)
        {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        }
        const std::string text = WriteJson(Json(v));
        // strtod of the text must give back the identical double. ASSERT stops at the first
        // mismatch and prints the text.
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(DumpTest, StringsAreEscapedAndBrokenUtf8IsReplaced)
{
    EXPECT_EQ(WriteJson(Json("a\"b\\c\nd\te\x01")), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    EXPECT_EQ(WriteJson(Json("Ca\xc3\xa9")), "\"Ca\xc3\xa9\""); // UTF-8 passes as it is
    EXPECT_EQ(WriteJson(Json("C\xff")), "\"C\xef\xbf\xbd\"");   // a stray byte becomes U+FFFD
}

TEST(DumpTest, HierarchyObjectsTakeALineAKey)
{
    // Both leaf and root carry a children key; the document does not.
    const Json leaf = {{"type", 1}, {"children", Json::array()}};
    const Json root = {{"type", 2}, {"params", {{"7", {1.0, 2.0}}}}, {"children", {leaf, leaf}}};
    const Json document = {{"name", "x"}, {"cache", root}};
    // The document stays on one line with ", " between members. Each object with children puts
    // every key on its own line, indented two spaces per level, while params and number arrays
    // stay inline.
    EXPECT_EQ(WriteJson(document), "{\"name\": \"x\", \"cache\": {\n"
                                   "  \"type\": 2,\n"
                                   "  \"params\": {\"7\": [1.0, 2.0]},\n"
                                   "  \"children\": [\n"
                                   "    {\n"
                                   "      \"type\": 1,\n"
                                   "      \"children\": []\n"
                                   "    },\n"
                                   "    {\n"
                                   "      \"type\": 1,\n"
                                   "      \"children\": []\n"
                                   "    }\n"
                                   "  ]\n"
                                   "}}");
    // With a second argument of 0, the hierarchy objects lose their line breaks and indentation
    // and their members are separated by a bare comma. The inline parts keep ": " and ", ".
    EXPECT_EQ(WriteJson(root, 0), "{\"type\": 2,\"params\": {\"7\": [1.0, 2.0]},\"children\": [{\"type\": 1,"
                                  "\"children\": []},{\"type\": 1,\"children\": []}]}");
}

// A polygon object in brief: a sphere of a large molecule has hundreds of points, and the dump of every bundled
// example would grow many times over.
TEST(DumpTest, PolygonObjectsShowTheirCountsAndBoundingBoxNotTheirPoints)
{
    using namespace cinema;
    // Three points and one polygon.
    PolygonObject* op = PolygonObject::Alloc(3, 1);
    ASSERT_NE(op, nullptr);
    op->SetRelPos(Vector(10, 20, 30)); // the box is in the object's own space
    op->GetPointW()[0] = Vector(1, -2, 3);
    op->GetPointW()[1] = Vector(-4, 5, 0.5);
    op->GetPointW()[2] = Vector(0, 0, -6);
    op->GetPolygonW()[0] = CPolygon(0, 1, 2);
    op->InsertTag(UVWTag::Alloc(1));
    // The box is taken per axis over the three points: x from -4 to 1, y from -2 to 5 and z from
    // -6 to 3, not shifted by the position. The tag shows only its type.
    EXPECT_EQ(
        host::DumpObject(op, nullptr, 0),
        "{\"type\": 5100,\"name\": \"\",\"position\": [10.0, 20.0, 30.0],\"params\": {},"
        "\"tags\": [{\"type\": 5671}],"
        "\"mesh\": {\"points\": 3, \"polygons\": 1, \"min\": [-4.0, -2.0, -6.0], \"max\": [1.0, 5.0, 3.0]},"
        "\"children\": []}");
    PolygonObject::Free(op);

    // An object without points reports a box of zeros.
    PolygonObject* empty = PolygonObject::Alloc(0, 0);
    const std::string dump = host::DumpObject(empty, nullptr, 0);
    EXPECT_NE(
        dump.find(
            "\"mesh\": {\"points\": 0, \"polygons\": 0, \"min\": [0.0, 0.0, 0.0], \"max\": [0.0, 0.0, 0.0]}"),
        std::string::npos)
        << dump;
    PolygonObject::Free(empty);
}
} // namespace
