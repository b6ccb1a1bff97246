// The stand-in's instance object: its reference, its mode, its matrices and colours, what allocation faults do
// to it, how the dump shows it; and editor and render visibility.
#include "dump.h"
#include "host.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cinema;

namespace
{
// Each test starts with a new document and no armed faults. Faults are cleared again on teardown
// so that a FailNext a test armed but did not use cannot refuse an allocation in the next test or
// during the document's free.
class InstanceObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before the document is allocated, so a refusal left over from an earlier test
        // cannot leave doc null.
        host::Faults::Clear();
        doc = BaseDocument::Alloc();
    }
    void TearDown() override
    {
        host::Faults::Clear();
        // Objects the tests inserted into doc and did not free themselves are left to this free.
        // For that reason the instance in the reference test is never freed on its own.
        BaseDocument::Free(doc);
    }

    // n matrices: moved along X by 10 each, the third scaled by 2.
    static maxon::BaseArray<Matrix> Matrices(Int n)
    {
        maxon::BaseArray<Matrix> m;
        for (Int i = 0; i < n; ++i)
        {
            Matrix one;
            one.off = Vector(10.0 * Float(i), 0.0, 0.0);
            // Only index 2 is scaled, so a caller needs n of at least 3 to get one matrix that is
            // more than a move. The copy test reads that matrix's sqmat.v2 back as (0, 2, 0).
            if (i == 2)
                one.sqmat = maxon::SqrMat3<Vector>(Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2));
            m.Append(one) iferr_ignore("the test's own array");
        }
        return m;
    }

    BaseDocument* doc = nullptr;
};

TEST_F(InstanceObjectTest, IsAnObjectOfItsTypeWithNothingSetAtFirst)
{
    AutoFree<InstanceObject> made(InstanceObject::Alloc());
    // Each later check dereferences made, so a failed allocation stops the test here.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), Oinstance);
    BaseObject* byType = BaseObject::Alloc(Oinstance);
    EXPECT_NE(dynamic_cast<InstanceObject*>(byType), nullptr);
    BaseObject::Free(byType);

    // A new instance object has no reference, no matrices and no colours, and both of its
    // visibility modes are undefined.
    EXPECT_FALSE(made->IsMultiInstance());
    EXPECT_EQ(made->GetReferenceObject(nullptr), nullptr);
    EXPECT_EQ(made->GetInstanceCount(), 0u);
    ASSERT_NE(made->GetInstanceMatrices(), nullptr);
    EXPECT_TRUE(made->GetInstanceMatrices()->IsEmpty());
    ASSERT_NE(made->GetInstanceColors(), nullptr);
    EXPECT_TRUE(made->GetInstanceColors()->IsEmpty());
    // Outside the instances: the identity, and the default colour.
    EXPECT_TRUE(made->GetInstanceMatrix(0) == Matrix());
    // Index 5 lies past an empty colour array, yet it still answers the default colour of 1.0
    // rather than failing.
    EXPECT_TRUE(made->GetInstanceColor(5) == maxon::Color64(1.0));
    EXPECT_EQ(made->GetEditorMode(), MODE_UNDEF);
    EXPECT_EQ(made->GetRenderMode(), MODE_UNDEF);

    // The mode is set first through SetParameter and then by writing the container directly.
    // IsMultiInstance follows both routes, so it reads the container value each time it is asked.
    made->SetParameter(ConstDescID(DescLevel(INSTANCEOBJECT_RENDERINSTANCE_MODE)),
                       GeData(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE), DESCFLAGS_SET::NONE);
    EXPECT_TRUE(made->IsMultiInstance());
    made->GetDataInstance()->SetInt32(INSTANCEOBJECT_RENDERINSTANCE_MODE,
                                      INSTANCEOBJECT_RENDERINSTANCE_MODE_SINGLEINSTANCE);
    EXPECT_FALSE(made->IsMultiInstance());
}

TEST_F(InstanceObjectTest, TheReferenceIsALinkThatFollowsItsObject)
{
    BaseObject* reference = BaseObject::Alloc(Onull);
    doc->InsertObject(reference, nullptr, nullptr);
    InstanceObject* instance = InstanceObject::Alloc();
    doc->InsertObject(instance, nullptr, nullptr);
    // The reference is kept as a link under INSTANCEOBJECT_LINK in the object's own container, as
    // the GetLink check below confirms.
    ASSERT_EQ(instance->SetReferenceObject(reference), maxon::OK);
    EXPECT_EQ(instance->GetReferenceObject(doc), reference);
    EXPECT_EQ(instance->GetReferenceObject(nullptr), reference); // in any document
    EXPECT_EQ(instance->GetDataInstance()->GetLink(INSTANCEOBJECT_LINK, doc), reference);
    // Of another document it is none; once freed, it is gone.
    BaseDocument* other = BaseDocument::Alloc();
    // Passing another document resolves to nothing, while passing nullptr resolves the link in any
    // document.
    EXPECT_EQ(instance->GetReferenceObject(other), nullptr);
    BaseDocument::Free(other);
    // Once its target is freed, the link answers nullptr instead of the freed pointer.
    BaseObject::Free(reference);
    EXPECT_EQ(instance->GetReferenceObject(doc), nullptr);
    ASSERT_EQ(instance->SetReferenceObject(nullptr), maxon::OK);
    EXPECT_EQ(instance->GetReferenceObject(nullptr), nullptr);
}

TEST_F(InstanceObjectTest, MatricesAreCopiedOrTakenAndRememberTheirSpace)
{
    AutoFree<InstanceObject> instance(InstanceObject::Alloc());
    const maxon::BaseArray<Matrix> given = Matrices(4);
    // The const overload copies, so given keeps its four matrices and the matrices are marked as
    // not local. Offsets are 0, 10, 20, 30 on X, so index 3 sits at (30, 0, 0).
    ASSERT_EQ(instance->SetInstanceMatrices(given), maxon::OK);
    EXPECT_EQ(given.GetCount(), 4); // copied
    EXPECT_FALSE(host::HasLocalInstanceMatrices(instance));
    EXPECT_EQ(instance->GetInstanceCount(), 4u);
    EXPECT_EQ(instance->GetInstanceMatrix(3).off, Vector(30, 0, 0));
    EXPECT_EQ(instance->GetInstanceMatrix(2).sqmat.v2, Vector(0, 2, 0));

    maxon::BaseArray<Matrix> taken = Matrices(7);
    // The buffer address is taken before the move to prove that the object adopts this very
    // storage.
    const Matrix* storage = taken.GetFirst();
    ASSERT_EQ(instance->SetLocalInstanceMatrices(std::move(taken)), maxon::OK);
    EXPECT_TRUE(taken.IsEmpty());
    EXPECT_EQ(instance->GetInstanceMatrices()->GetFirst(), storage); // the same storage, not a copy
    EXPECT_TRUE(host::HasLocalInstanceMatrices(instance));
    EXPECT_EQ(instance->GetInstanceCount(), 7u);

    // Passing a const array to the local setter copies it. The count becomes 4 and given is left
    // intact.
    ASSERT_EQ(instance->SetLocalInstanceMatrices(given), maxon::OK);
    EXPECT_EQ(instance->GetInstanceCount(), 4u);
    // Which setter ran last decides the local flag: the global setter clears it again.
    ASSERT_EQ(instance->SetInstanceMatrices(Matrices(2)), maxon::OK);
    EXPECT_FALSE(host::HasLocalInstanceMatrices(instance));

    // A copy that cannot be made answers an error and leaves the matrices as they were.
    host::Faults::FailNext(host::AllocKind::Memory);
    // The next memory allocation is refused, so the copy fails. The count stays at the 2 set just
    // before, and the flag stays false.
    EXPECT_NE(instance->SetInstanceMatrices(given), maxon::OK);
    EXPECT_EQ(instance->GetInstanceCount(), 2u);
    EXPECT_FALSE(host::HasLocalInstanceMatrices(instance));
    maxon::BaseArray<maxon::Color64> colors;
    colors.Append(maxon::Color64(0.5)) iferr_ignore("the test's own array");
    ASSERT_EQ(instance->SetInstanceColors(colors), maxon::OK);
    // Changing the caller's array after a successful set must not reach the stored colours. The
    // failed set that follows must not reach them either, so index 0 stays 0.5.
    colors[0] = maxon::Color64(0.1);
    host::Faults::FailNext(host::AllocKind::Memory);
    EXPECT_NE(instance->SetInstanceColors(colors), maxon::OK);
    EXPECT_TRUE(instance->GetInstanceColor(0) == maxon::Color64(0.5));
}

TEST_F(InstanceObjectTest, ColoursAreHeldBetweenZeroAndOne)
{
    AutoFree<InstanceObject> instance(InstanceObject::Alloc());
    maxon::BaseArray<maxon::Color64> colors;
    // Every channel is clamped into [0, 1], and NaN becomes 0. So (-1, 1.5, NaN) is stored as (0,
    // 1, 0), and (+inf, -inf, 1) is stored as (1, 0, 1).
    for (const maxon::Color64& c : {maxon::Color64(0.25, 0.5, 0.75), maxon::Color64(-1.0, 1.5, std::nan("")),
                                    maxon::Color64(INFINITY, -INFINITY, 1.0)})
        colors.Append(c) iferr_ignore("the test's own array");
    ASSERT_EQ(instance->SetInstanceColors(colors), maxon::OK);
    ASSERT_EQ(instance->GetInstanceColors()->GetCount(), 3);
    EXPECT_TRUE(instance->GetInstanceColor(0) == maxon::Color64(0.25, 0.5, 0.75));
    EXPECT_TRUE(instance->GetInstanceColor(1) == maxon::Color64(0.0, 1.0, 0.0));
    EXPECT_TRUE(instance->GetInstanceColor(2) == maxon::Color64(1.0, 0.0, 1.0));
    // Index 3 is past the three colours and answers the default colour.
    EXPECT_TRUE(instance->GetInstanceColor(3) == maxon::Color64(1.0));
    EXPECT_EQ(colors.GetCount(), 3); // copied
    // The rvalue overload moves the array, leaving colors empty. The const overload above copied
    // it.
    ASSERT_EQ(instance->SetInstanceColors(std::move(colors)), maxon::OK);
    EXPECT_TRUE(colors.IsEmpty());
}

TEST_F(InstanceObjectTest, ARefusedObjectIsNoInstanceObject)
{
    // An Object fault refuses the next object allocation. Both allocation routes must return
    // nullptr, and each refusal counts once, giving 2.
    host::Faults::FailNext(host::AllocKind::Object);
    EXPECT_EQ(InstanceObject::Alloc(), nullptr);
    host::Faults::FailNext(host::AllocKind::Object);
    EXPECT_EQ(BaseObject::Alloc(Oinstance), nullptr);
    EXPECT_EQ(host::Faults::Refused(), 2);
}

TEST_F(InstanceObjectTest, TheDumpShowsInstancesInBriefAndVisibilityWhereSet)
{
    // The root's modes stay undefined, so the dump leaves out its visibility key. Ball sets only
    // its editor mode, so the dump writes both modes for it.
    BaseObject* root = BaseObject::Alloc(Onull);
    doc->InsertObject(root, nullptr, nullptr);
    BaseObject* reference = BaseObject::Alloc(Onull);
    reference->SetName(String("Ball"));
    reference->SetEditorMode(MODE_OFF);
    reference->InsertUnder(root);
    InstanceObject* instance = InstanceObject::Alloc();
    instance->SetName(String("Balls"));
    instance->SetParameter(ConstDescID(DescLevel(INSTANCEOBJECT_RENDERINSTANCE_MODE)),
                           GeData(INSTANCEOBJECT_RENDERINSTANCE_MODE_MULTIINSTANCE), DESCFLAGS_SET::NONE);
    ASSERT_EQ(instance->SetReferenceObject(reference), maxon::OK);
    // The offsets become (0,0,0), (5,-4,7) and (20,0,0). Their per-axis bounds are min (0, -4, 0)
    // and max (20, 0, 7), as the expected dump shows.
    maxon::BaseArray<Matrix> places = Matrices(3);
    places[1].off = Vector(5, -4, 7);
    ASSERT_EQ(instance->SetLocalInstanceMatrices(std::move(places)), maxon::OK);
    // Ball went first under root and Balls goes last, which fixes their places in children.
    instance->InsertUnderLast(root);

    const host::Json dump = host::ObjectJson(root, doc);
    EXPECT_FALSE(dump.contains("visibility")); // left as its parent's, not shown
    const host::Json& ball = dump["children"][0];
    EXPECT_EQ(ball["visibility"], (host::Json{{"editor", MODE_OFF}, {"render", MODE_UNDEF}}));
    const host::Json& balls = dump["children"][1];
    EXPECT_EQ(balls["type"], Oinstance);
    // The link parameter is dumped as the name of the object it points to.
    EXPECT_EQ(balls["params"][std::to_string(INSTANCEOBJECT_LINK)], "Ball");
    EXPECT_EQ(host::WriteJson(balls["instances"], 0),
              "{\"mode\": 2, \"reference\": {\"name\": \"Ball\", \"type\": 5140}, \"matrices\": \"local\", "
              "\"count\": 3, \"colors\": 0, \"min\": [0.0, -4.0, 0.0], \"max\": [20.0, 0.0, 7.0]}");
    // No matrix is written one by one.
    EXPECT_EQ(host::DumpObject(root, doc).find("sqmat"), std::string::npos);

    // Without instances or reference: counts of nothing.
    ASSERT_EQ(instance->SetInstanceMatrices(maxon::BaseArray<Matrix>()), maxon::OK);
    // With the reference freed, the dump writes null for it. The matrices were last set by copy,
    // so they show as global. With no matrices, both bounds collapse to zero.
    BaseObject::Free(reference);
    EXPECT_EQ(host::WriteJson(host::ObjectJson(instance, doc)["instances"], 0),
              "{\"mode\": 2, \"reference\": null, \"matrices\": \"global\", \"count\": 0, \"colors\": 0, "
              "\"min\": [0.0, 0.0, 0.0], \"max\": [0.0, 0.0, 0.0]}");
}
} // namespace
