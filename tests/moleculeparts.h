// The atoms, nuclei and bonds a cache shows, read the same way from either build: one object per atom and bond,
// or multi-instance objects drawing their references. Tests compare the two through this.
#pragma once

#include "host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace testutil
{
// How a part looks: its display colour (when it has one) and its material.
struct Look
{
    bool hasColor = false;
    cinema::Vector color;
    bool xray = false;
    std::string material;
    std::vector<cinema::Int32> tags;
};

struct AtomPart
{
    std::string name; // the element's symbol, with " nucleus" for a nucleus
    cinema::Vector position;
    cinema::Float radius = 0.0;
    cinema::Int32 points = 0; // of its sphere
    Look look;
};

struct BondPart
{
    cinema::Vector from, to;
    cinema::Float radius = 0.0;
    cinema::Int32 caps = 0, subdivision = 0;
    Look look;
};

struct Parts
{
    std::vector<AtomPart> atoms;
    std::vector<BondPart> bonds;
};

inline Look LookOf(const cinema::BaseObject* op, const cinema::BaseDocument* doc)
{
    Look look;
    look.hasColor = host::HasColorProperties(op);
    if (look.hasColor)
    {
        cinema::ObjectColorProperties props;
        op->GetColorProperties(&props);
        look.color = props.color;
        look.xray = props.xray;
    }
    for (const cinema::BaseTag* t = op->GetFirstTag(); t != nullptr; t = t->GetNext())
    {
        look.tags.push_back(t->GetType());
        if (const auto* texture = dynamic_cast<const cinema::TextureTag*>(t))
            if (const cinema::BaseMaterial* m = host::MaterialOf(texture, doc))
                look.material = std::string(host::TextOf(m->GetName()));
    }
    return look;
}

// The sphere's radius: its points' largest distance from its origin.
inline cinema::Float SphereRadius(const cinema::PolygonObject& sphere)
{
    cinema::Float r = 0.0;
    for (cinema::Int32 i = 0; i < sphere.GetPointCount(); ++i)
        r = std::max(r, sphere.GetPointR()[i].GetLength());
    return r;
}

// A sweep's profile radius, its path's ends, its caps and the profile's subdivision.
inline BondPart SweepPart(const cinema::BaseObject* sweep, const cinema::BaseDocument* doc)
{
    BondPart b;
    const auto* profile = dynamic_cast<const cinema::SplineObject*>(sweep->GetDown());
    const auto* path =
        profile != nullptr ? dynamic_cast<const cinema::SplineObject*>(profile->GetNext()) : nullptr;
    EXPECT_TRUE(profile != nullptr && path != nullptr && path->GetPointCount() == 2);
    if (profile == nullptr || path == nullptr || path->GetPointCount() != 2)
        return b;
    b.radius = profile->GetPointR()[0].GetLength();
    b.subdivision = profile->GetDataInstance()->GetInt32(SPLINEOBJECT_SUB);
    b.from = path->GetPointR()[0];
    b.to = path->GetPointR()[1];
    b.caps = sweep->GetDataInstance()->GetInt32(2999);
    EXPECT_EQ(sweep->GetDataInstance()->GetInt32(3000), b.caps);
    b.look = LookOf(sweep, doc);
    return b;
}

inline bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Everything the cache below root shows. A multi-instance object adds its reference once for each matrix:
// atoms at the matrix's offset (whose axes must leave the sphere as it is), bonds as the reference's unit tube
// laid by the matrix (axes across the bond of unit length, square to the bond).
inline Parts PartsOf(const cinema::BaseObject* root, const cinema::BaseDocument* doc)
{
    Parts parts;
    if (root == nullptr)
        return parts;
    for (const cinema::BaseObject* c = root->GetDown(); c != nullptr; c = c->GetNext())
    {
        const cinema::BaseObject* shown = c;
        std::vector<cinema::Matrix> places{cinema::Matrix(c->GetRelPos(), cinema::Vector(1, 0, 0),
                                                          cinema::Vector(0, 1, 0), cinema::Vector(0, 0, 1))};
        if (const auto* instance = dynamic_cast<const cinema::InstanceObject*>(c))
        {
            EXPECT_TRUE(instance->IsMultiInstance());
            EXPECT_TRUE(host::HasLocalInstanceMatrices(instance));
            EXPECT_EQ(c->GetRelPos(), cinema::Vector());
            shown = instance->GetReferenceObject(doc);
            EXPECT_NE(shown, nullptr);
            if (shown == nullptr)
                continue;
            // Its reference has the instance's name and is shown only through it.
            EXPECT_EQ(host::TextOf(shown->GetName()), host::TextOf(c->GetName()));
            EXPECT_EQ(shown->GetUp() != nullptr ? shown->GetUp()->GetEditorMode() : -1, MODE_OFF);
            EXPECT_EQ(shown->GetUp() != nullptr ? shown->GetUp()->GetRenderMode() : -1, MODE_OFF);
            const maxon::BaseArray<cinema::Matrix>* matrices = instance->GetInstanceMatrices();
            places.assign(matrices->Begin(), matrices->End());
            EXPECT_EQ(instance->GetInstanceColors()->GetCount(), 0);
        }
        const std::string name(host::TextOf(shown->GetName()));
        if (const auto* sphere = dynamic_cast<const cinema::PolygonObject*>(shown))
        {
            const Look look = LookOf(shown, doc);
            const cinema::Float radius = SphereRadius(*sphere);
            for (const cinema::Matrix& m : places)
            {
                EXPECT_TRUE(m.sqmat == cinema::Matrix().sqmat) << name;
                parts.atoms.push_back({name, m.off, radius, sphere->GetPointCount(), look});
            }
        }
        else if (shown->GetType() == Osweep)
        {
            const BondPart tube = SweepPart(shown, doc);
            for (const cinema::Matrix& m : places)
            {
                BondPart b = tube;
                b.from = m * tube.from;
                b.to = m * tube.to;
                const maxon::SqrMat3<cinema::Vector>& s = m.sqmat;
                if (c != shown && !(s.v3 == cinema::Vector()))
                {
                    EXPECT_NEAR(s.v1.GetLength(), 1.0, 1e-12);
                    EXPECT_NEAR(s.v2.GetLength(), 1.0, 1e-12);
                    EXPECT_NEAR(cinema::Dot(s.v1, s.v2), 0.0, 1e-12);
                    EXPECT_NEAR(cinema::Dot(s.v1, s.v3), 0.0, 1e-9 * s.v3.GetLength());
                    EXPECT_NEAR(cinema::Dot(s.v2, s.v3), 0.0, 1e-9 * s.v3.GetLength());
                }
                parts.bonds.push_back(b);
            }
        }
        else
            EXPECT_EQ(c->GetType(), Onull) << "unexpected " << name;
    }
    auto atomKey = [](const AtomPart& a)
    { return std::make_tuple(a.name, a.position.x, a.position.y, a.position.z); };
    auto bondKey = [](const BondPart& b)
    { return std::make_tuple(b.from.x, b.from.y, b.from.z, b.to.x, b.to.y, b.to.z); };
    std::sort(parts.atoms.begin(), parts.atoms.end(),
              [&](auto& a, auto& b) { return atomKey(a) < atomKey(b); });
    std::sort(parts.bonds.begin(), parts.bonds.end(),
              [&](auto& a, auto& b) { return bondKey(a) < bondKey(b); });
    return parts;
}

inline void ExpectNear(const cinema::Vector& a, const cinema::Vector& b, const std::string& what)
{
    const auto close = [](cinema::Float x, cinema::Float y) {
        return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    };
    EXPECT_TRUE(close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

inline void ExpectSameLook(const Look& a, const Look& b, const std::string& what)
{
    EXPECT_EQ(a.hasColor, b.hasColor) << what;
    EXPECT_EQ(a.color, b.color) << what;
    EXPECT_EQ(a.xray, b.xray) << what;
    EXPECT_EQ(a.material, b.material) << what;
    EXPECT_EQ(a.tags, b.tags) << what;
}

// The same atoms (element, position, radius, sphere, look) and bonds (ends, radius, caps, profile, look).
inline void ExpectSameParts(const Parts& objects, const Parts& instances)
{
    ASSERT_EQ(objects.atoms.size(), instances.atoms.size());
    ASSERT_EQ(objects.bonds.size(), instances.bonds.size());
    for (size_t i = 0; i < objects.atoms.size(); ++i)
    {
        const AtomPart &a = objects.atoms[i], &b = instances.atoms[i];
        const std::string what = "atom " + std::to_string(i) + " " + a.name;
        EXPECT_EQ(a.name, b.name) << what;
        ExpectNear(a.position, b.position, what);
        EXPECT_EQ(a.radius, b.radius) << what;
        EXPECT_EQ(a.points, b.points) << what;
        ExpectSameLook(a.look, b.look, what);
    }
    for (size_t i = 0; i < objects.bonds.size(); ++i)
    {
        const BondPart &a = objects.bonds[i], &b = instances.bonds[i];
        const std::string what = "bond " + std::to_string(i);
        ExpectNear(a.from, b.from, what + " from");
        ExpectNear(a.to, b.to, what + " to");
        EXPECT_EQ(a.radius, b.radius) << what;
        EXPECT_EQ(a.caps, b.caps) << what;
        EXPECT_EQ(a.subdivision, b.subdivision) << what;
        ExpectSameLook(a.look, b.look, what);
    }
}
} // namespace testutil
