// The host's primitives as GeneratePrimitive hands them out: polygon objects with a UVW tag. And the polygon
// objects and UVW tags themselves.
#include "host.h"
#include "spheres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

using namespace cinema;

namespace
{
// The host's face normal: across the diagonals of a quadrangle, across two edges of a triangle.
Vector FaceNormal(const Vector* p, const CPolygon& v)
{
    return v.IsTriangle() ? Cross(p[v.b] - p[v.a], p[v.c] - p[v.a]) : Cross(p[v.b] - p[v.d], p[v.c] - p[v.a]);
}

struct Freed
{
    void operator()(BaseObject* op) const { BaseObject::Free(op); }
};
using Owned = std::unique_ptr<BaseObject, Freed>;

Owned Sphere(std::optional<Float> radius, std::optional<Int32> segments, Float lod = 1.0)
{
    BaseContainer bc;
    if (radius)
        bc.SetFloat(PRIM_SPHERE_RAD, *radius);
    if (segments)
        bc.SetInt32(PRIM_SPHERE_SUB, *segments);
    return Owned(GeneratePrimitive(nullptr, Osphere, bc, lod, false, nullptr));
}
} // namespace

class GeneratePrimitiveTest : public ::testing::Test
{
protected:
    void SetUp() override { host::Faults::Clear(); }
    void TearDown() override { host::Faults::Clear(); }
};

TEST_F(GeneratePrimitiveTest, SpheresAreStandardSpheresOfTheirRadiusSegmentsAndDetail)
{
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    struct Case
    {
        std::optional<Float> radius;
        std::optional<Int32> segments;
        Float lod;
        Float expectedRadius;
        Int32 expectedSegments;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1.0, 100.0, 24}, // the sphere object's defaults
        {25.0, 24, 1.0, 25.0, 24},
        {25.0, 24, 0.5, 25.0, 12}, // a lower level of detail, fewer segments
        {25.0, 25, 0.5, 25.0, 12},
        {25.0, 7, 1.0, 25.0, 7},  // an odd count: three rings
        {1e-3, 4, 1.0, 1e-3, 4},  // two rings: poles only
        {25.0, 24, 0.0, 25.0, 3}, // the fewest that make a sphere
        // Values a fuzzed file can hold, held to sane ones.
        {-7.0, 16, 1.0, 7.0, 16},
        {2.0, INT_MAX, 1.0, 2.0, 1000},
        {2.0, -5, 1.0, 2.0, 3},
        {2.0, 24, nan, 2.0, 24},
        {0.0, 24, 1.0, 0.0, 24},
        {nan, 24, 1.0, 0.0, 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "radius " << c.expectedRadius << ", segments " << c.expectedSegments);
        const Owned op = Sphere(c.radius, c.segments, c.lod);
        ASSERT_TRUE(testutil::IsSphere(op.get(), c.expectedRadius, c.expectedSegments));
        const auto* poly = static_cast<const PolygonObject*>(op.get());
        const Vector* points = poly->GetPointR();
        const CPolygon* polygons = poly->GetPolygonR();
        EXPECT_EQ(points[0], Vector(0, c.expectedRadius, 0)); // poles on Y
        std::vector<int> used(size_t(poly->GetPointCount()), 0);
        for (Int32 i = 0; i < poly->GetPolygonCount(); ++i)
        {
            const CPolygon& v = polygons[i];
            for (Int32 index : {v.a, v.b, v.c, v.d})
                ++used[size_t(index)];
            if (c.expectedRadius > 0.0) // every face looks out of the sphere
            {
                EXPECT_GT(Dot(FaceNormal(points, v), points[v.a] + points[v.b] + points[v.c] + points[v.d]),
                          0.0)
                    << i;
            }
        }
        EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0); // no point left out
    }
}

TEST_F(GeneratePrimitiveTest, TheUvwTagMapsTheSphereOnceAround)
{
    const Int32 segments = 8, rings = 4;
    const Owned op = Sphere(10.0, segments);
    ASSERT_TRUE(testutil::IsSphere(op.get(), 10.0, segments));
    const auto* poly = static_cast<const PolygonObject*>(op.get());
    auto* uvw = static_cast<UVWTag*>(op->GetTag(Tuvw));
    for (Int32 i = 0; i < poly->GetPolygonCount(); ++i)
    {
        const CPolygon& v = poly->GetPolygonR()[i];
        const UVWStruct uv = uvw->GetSlow(i);
        const Int32 corners = v.IsTriangle() ? 3 : 4;
        const Vector* corner[4] = {&uv.a, &uv.b, &uv.c, &uv.d};
        Float uLo = 1.0, uHi = 0.0, vLo = 1.0, vHi = 0.0;
        for (Int32 k = 0; k < corners; ++k)
        {
            const Vector& t = *corner[k];
            EXPECT_TRUE(t.x >= 0.0 && t.x <= 1.0 && t.y >= 0.0 && t.y <= 1.0 && t.z == 0.0) << i;
            uLo = std::min(uLo, t.x), uHi = std::max(uHi, t.x), vLo = std::min(vLo, t.y),
            vHi = std::max(vHi, t.y);
            // V follows the point from the north pole (0) to the south pole (1).
            const Vector& p = poly->GetPointR()[k == 0 ? v.a : k == 1 ? v.b : k == 2 ? v.c : v.d];
            EXPECT_NEAR(std::cos(t.y * std::numbers::pi) * 10.0, p.y, 1e-5) << i;
        }
        // Each face covers one segment's width (the seam's faces end at 1, not 0) and one ring's height.
        EXPECT_NEAR(uHi - uLo, 1.0 / segments, 1e-6) << i;
        EXPECT_NEAR(vHi - vLo, 1.0 / rings, 1e-6) << i;
    }
}

TEST_F(GeneratePrimitiveTest, WhatThisHostDoesNotMakeIsRefused)
{
    BaseContainer hexa;
    hexa.SetInt32(PRIM_SPHERE_TYPE, PRIM_SPHERE_TYPE_HEXA);
    EXPECT_EQ(Owned(GeneratePrimitive(nullptr, Osphere, hexa, 1.0, false, nullptr)).get(), nullptr);
    EXPECT_EQ(Owned(GeneratePrimitive(nullptr, Osphere, BaseContainer(), 1.0, true, nullptr)).get(),
              nullptr); // isoparms
    EXPECT_EQ(Owned(GeneratePrimitive(nullptr, Onull, BaseContainer(), 1.0, false, nullptr)).get(), nullptr);
    BaseContainer standard;
    standard.SetInt32(PRIM_SPHERE_TYPE, PRIM_SPHERE_TYPE_STANDARD);
    EXPECT_TRUE(testutil::IsSphere(
        Owned(GeneratePrimitive(nullptr, Osphere, standard, 1.0, false, nullptr)).get(), 100.0, 24));
}

TEST_F(GeneratePrimitiveTest, ARefusedAllocationMakesNothing)
{
    // The object, its points and polygons, its UVW tag: whichever is refused, nothing comes back.
    for (host::AllocKind kind : {host::AllocKind::Object, host::AllocKind::VariableData})
        for (Int64 skip = 0; skip < 2; ++skip)
        {
            host::Faults::Clear();
            host::Faults::FailAfter(kind, skip, 1);
            const Owned op = Sphere(5.0, 12);
            const bool refused = host::Faults::Refused() > 0;
            host::Faults::Clear();
            EXPECT_EQ(op == nullptr, refused) << int(kind) << " " << skip;
        }
    host::Faults::Clear();
    EXPECT_NE(Sphere(5.0, 12).get(), nullptr);
}

TEST(PolygonObjectTest, AllocationAndUvwCoordinates)
{
    EXPECT_EQ(PolygonObject::Alloc(-1, 0), nullptr);
    EXPECT_EQ(PolygonObject::Alloc(0, -1), nullptr);
    BaseObject* empty = BaseObject::Alloc(Opolygon);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetType(), Opolygon);
    EXPECT_EQ(static_cast<PolygonObject*>(empty)->GetPointCount(), 0);
    EXPECT_EQ(static_cast<PolygonObject*>(empty)->GetPolygonCount(), 0);
    BaseObject::Free(empty);

    PolygonObject* op = PolygonObject::Alloc(4, 2);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->GetPointCount(), 4);
    EXPECT_EQ(op->GetPolygonCount(), 2);
    op->GetPolygonW()[1] = CPolygon(0, 1, 2);
    EXPECT_TRUE(op->GetPolygonR()[1].IsTriangle());
    EXPECT_EQ(op->GetPolygonR()[1].d, 2);

    UVWTag* tag = UVWTag::Alloc(2);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetType(), Tuvw);
    EXPECT_EQ(tag->GetDataCount(), 2);
    // Kept in single precision, as the host keeps them.
    const UVWStruct s(Vector(0.1, 0.2, 0), Vector(0.3, 0.4, 0), Vector(0.5, 0.6, 0), Vector(0.7, 0.8, 1));
    tag->SetSlow(1, s);
    const UVWStruct got = tag->GetSlow(1);
    EXPECT_EQ(got.a, Vector(Float32(0.1), Float32(0.2), 0));
    EXPECT_EQ(got.d, Vector(Float32(0.7), Float32(0.8), 1));
    UVWStruct direct;
    UVWTag::Get(tag->GetDataAddressR(), 1, direct);
    EXPECT_EQ(direct.c, got.c);
    EXPECT_EQ(tag->GetSlow(0).b, Vector()); // new coordinates are zero
    EXPECT_EQ(tag->GetSlow(2).a, Vector()); // and outside the count too
    op->InsertTag(tag);
    EXPECT_EQ(op->GetTag(Tuvw), tag);
    PolygonObject::Free(op);
    EXPECT_EQ(op, nullptr);

    BaseTag* bare = BaseTag::Alloc(Tuvw);
    ASSERT_NE(dynamic_cast<UVWTag*>(bare), nullptr);
    EXPECT_EQ(static_cast<UVWTag*>(bare)->GetDataCount(), 0);
    BaseTag::Free(bare);
}
