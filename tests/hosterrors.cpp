// Linked into every test program that runs the stand-in host in its own process.
#include "host.h"

#include <gtest/gtest.h>

namespace
{
// A test fails on every host error it did not take itself: a rule of the real host that the module broke (a
// dialog off the main thread or without GUI, a write into the document from a cache build). End events reach
// listeners in reverse order, so this one reports before the test's result is printed.
class HostErrorCheck : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const std::string& error : host::HostErrors::Take())
            ADD_FAILURE() << "host error: " << error;
    }
};
const bool g_hostErrorCheck = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HostErrorCheck);
    return true;
}();
} // namespace
