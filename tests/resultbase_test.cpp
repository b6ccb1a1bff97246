// The error system: Results carry errors up through iferr statements, and a refused allocation is one.
#include "c4d.h"
#include "host.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cinema;

namespace
{
maxon::Result<Int32> Half(Int32 v)
{
    if (v % 2 != 0)
        return maxon::Error("IllegalArgumentError", "odd");
    return v / 2;
}

// Passes the first error up, so the second call is not made after a failed first.
maxon::Result<Int32> Quarter(Int32 v, Int32* calls)
{
    iferr_scope;
    ++*calls;
    const Int32 half = Half(v) iferr_return;
    ++*calls;
    const Int32 quarter = Half(half) iferr_return;
    return quarter;
}

// A Bool function: the handler's answer is returned on an error.
Bool AppendTwo(maxon::BaseArray<Int32>& a, Bool* handled)
{
    iferr_scope_handler
    {
        *handled = std::strcmp(err.GetKind(), "OutOfMemoryError") == 0;
        return false;
    };
    Int32& first = a.Append(1) iferr_return;
    first += 10; // the reference is to the record in the array
    a.Append(2) iferr_return;
    return true;
}

struct Counted
{
    Int32 value = 7;
    Int32 untouched; // zero when made with NewObjClear
};
} // namespace

class ResultTest : public ::testing::Test
{
protected:
    void TearDown() override { host::Faults::Clear(); }
};

TEST_F(ResultTest, IferrReturnPassesTheFirstErrorUp)
{
    struct Case
    {
        Int32 in;
        bool ok;
        Int32 out;
        Int32 calls;
    };
    const Case cases[] = {{8, true, 2, 2}, {6, false, 0, 2}, {5, false, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        Int32 calls = 0;
        const maxon::Result<Int32> r = Quarter(c.in, &calls);
        EXPECT_EQ(r == maxon::OK, c.ok);
        if (c.ok)
            EXPECT_EQ(r.GetValue(), c.out);
        else
            EXPECT_STREQ(r.GetError().GetKind(), "IllegalArgumentError");
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ResultTest, RefusedGrowthReachesTheHandler)
{
    maxon::BaseArray<Int32> a;
    Bool handled = false;
    EXPECT_TRUE(AppendTwo(a, &handled));
    EXPECT_FALSE(handled);
    ASSERT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a[0], 11);

    maxon::BaseArray<Int32> b;
    host::Faults::FailNext(host::AllocKind::Memory);
    EXPECT_FALSE(AppendTwo(b, &handled));
    EXPECT_TRUE(handled);
    EXPECT_EQ(b.GetCount(), 0); // the second append was not tried
}

TEST_F(ResultTest, IferrRunsItsStatementOnlyOnAnError)
{
    maxon::BaseArray<Int32> a;
    int failures = 0;
    iferr (a.Append(3))
        ++failures;
    host::Faults::FailNext(host::AllocKind::Memory);
    maxon::BaseArray<Int32> b;
    iferr (b.Append(4))
        ++failures;
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(b.GetCount(), 0);
    // Append answers the new record.
    maxon::ResultRef<Int32> r = a.Append(5);
    ASSERT_TRUE(r == maxon::OK);
    EXPECT_EQ(&r.GetValue(), &a[1]);
}

TEST_F(ResultTest, NewObjClearAnswersNullWhenRefused)
{
    Counted* made = NewObjClear(Counted);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 7);
    EXPECT_EQ(made->untouched, 0);
    DeleteObj(made);
    EXPECT_EQ(made, nullptr);

    host::Faults::FailNext(host::AllocKind::Memory);
    EXPECT_EQ((NewObjClear(Counted)), nullptr);
    // NewObj answers a Result that carries the refusal.
    host::Faults::FailNext(host::AllocKind::Memory);
    maxon::ResultPtr<Counted> refused = NewObj(Counted);
    EXPECT_FALSE(refused == maxon::OK);
    EXPECT_STREQ(refused.GetError().GetKind(), "OutOfMemoryError");
    EXPECT_EQ(refused.GetPointer(), nullptr);
}
