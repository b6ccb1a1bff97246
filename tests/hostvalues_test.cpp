// The host value layer as the module relies on it: strings, file names, arrays, containers and streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "c4d.h"
#include "host.h"
#include "markers.h"
#include "testutil.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace maxon
{
// Lets gtest print a Vector in a failure message as (x, y, z) rather than as raw bytes; it sits in
// namespace maxon so that gtest's lookup finds it next to the Vector type it prints.
inline void PrintTo(const Vector& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace maxon

using namespace cinema;

namespace
{
// Turns a host String into std::string through host::TextOf, so the checks compare plain text and
// failures print readable values.
std::string Text(const String& s)
{
    return std::string(host::TextOf(s));
}

TEST(HostString, CStringsInAndOut)
{
    EXPECT_EQ(Text(String("abc")), "abc");
    EXPECT_TRUE(String(static_cast<const Char*>(nullptr)).IsEmpty());
    // The string starts with text of its own, so each SetCString below is checked to replace what
    // the string held rather than add to it.
    String part("old");
    part.SetCString("abcdef", 3);
    EXPECT_EQ(Text(part), "abc");
    part.SetCString("abc", -1); // up to the terminating zero
    EXPECT_EQ(Text(part), "abc");
    part.SetCString("a\0b", 3); // a count takes zeros as they stand
    EXPECT_EQ(Text(part), std::string("a\0b", 3));
    // A null pointer clears the string instead of reading anything.
    part.SetCString(nullptr);
    EXPECT_TRUE(part.IsEmpty());

    // Each row gives the source text, the buffer size passed as maxLen, the count GetCString must
    // return and what the buffer must then hold. The count leaves out the terminating zero, so
    // "abc" into a buffer of 3 keeps "ab" plus its zero and returns 2.
    struct Case
    {
        const char* text;
        Int maxLen;
        Int result;
        const char* buffer;
    };
    const Case cases[] = {
        {"abc", 8, 3, "abc"},
        {"abc", 4, 3, "abc"}, // exactly the text and its zero
        {"abc", 3, 2, "ab"}, // cut short to the buffer, as the host does
        {"abc", 1, 0, ""},
        {"", 1, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.maxLen));
        Char buf[8];
        // The buffer is filled with 'x' first, so EXPECT_STREQ runs past the expected text if
        // GetCString wrote no terminating zero.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(String(c.text).GetCString(buf, c.maxLen), c.result);
        EXPECT_STREQ(buf, c.buffer);
    }
}

TEST(HostString, SubStrFindAndCase)
{
    struct SubCase
    {
        Int start, count;
        const char* expected;
    };
    // SubStr clips to the string. Start -2 with count 4 covers positions -2 to 1, and only 0 and 1
    // exist, so the result is "he". A start at or past the end, or a count of zero or below, gives
    // an empty string.
    const SubCase subs[] = {
        {1, 3, "ell"}, {1, 99, "ello"}, {-2, 4, "he"}, {5, 1, ""}, {9, 1, ""}, {2, 0, ""}, {2, -1, ""},
    };
    const String hello("hello");
    for (const SubCase& c : subs)
    {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.count));
        EXPECT_EQ(Text(hello.SubStr(c.start, c.count)), c.expected);
    }

    struct FindCase
    {
        bool last;
        Char c;
        Int start;
        bool found;
        Int pos;
    };
    // In "a,b,c" the commas stand at 1 and 3. FindFirst searches forward from start, counting
    // start itself, so from 2 it finds 3. FindLast searches backward from start, counting start
    // itself, and -1 means from the end. So from 2 it finds 1, and from 0 it finds nothing.
    const FindCase finds[] = {
        {false, ',', 0, true, 1}, {false, ',', 1, true, 1}, {false, ',', 2, true, 3}, {false, ',', 4, false, 0},
        {false, 'x', 0, false, 0}, {true, ',', -1, true, 3},  {true, ',', 3, true, 3},  {true, ',', 2, true, 1},
        {true, ',', 0, false, 0},  {true, 'a', -1, true, 0},
    };
    const String list("a,b,c");
    for (const FindCase& c : finds)
    {
        SCOPED_TRACE(std::string(c.last ? "last " : "first ") + c.c + " from " + std::to_string(c.start));
        // pos starts at -7 so that a failed search is shown to leave the output untouched.
        Int32 pos = -7;
        const Bool found = c.last ? list.FindLast(c.c, &pos, c.start) : list.FindFirst(c.c, &pos, c.start);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(pos, c.found ? c.pos : -7);
    }

    EXPECT_EQ(Text(String("aBc1-z").ToUpper()), "ABC1-Z");
    EXPECT_EQ(Text(String("aBc1-Z").ToLower()), "abc1-z");
}

TEST(HostString, Trim)
{
    // Spaces, tabs, CR and LF are removed only at the two ends, so the inner space of "ab c" stays
    // and text that is all whitespace becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {" \t\r\nab c\r\n\t ", "ab c"}, {"ab", "ab"}, {"\r\n", ""}, {"", ""}, {"\tx", "x"}, {"x\r", "x"},
    };
    for (const auto& [in, out] : cases)
    {
        SCOPED_TRACE(in);
        String s(in);
        EXPECT_EQ(s.Trim(), maxon::OK);
        EXPECT_EQ(Text(s), out);
    }
}

TEST(HostString, Numbers)
{
    struct Case
    {
        const char* text;
        Int32 asInt;
        bool intError;
        Float asFloat;
        bool floatError;
    };
    // Each row gives ToInt32's value and error flag, then ToFloat's. Whitespace around the number
    // is accepted, but any other text inside or after it fails. The integer parse rejects
    // decimals, exponents and values out of range: 2147483648 is one past the Int32 maximum, so it
    // returns 0 with an error while ToFloat takes it.
    const Case cases[] = {
        {"42", 42, false, 42.0, false},
        {" \t-17\r ", -17, false, -17.0, false},
        {"\r\n7\t", 7, false, 7.0, false},
        {"+5", 5, false, 5.0, false},
        {"1.5", 0, true, 1.5, false},
        {"-0.25e2", 0, true, -25.0, false},
        {"2147483647", 2147483647, false, 2147483647.0, false},
        {"-2147483648", -2147483647 - 1, false, -2147483648.0, false},
        {"2147483648", 0, true, 2147483648.0, false},
        {"", 0, true, 0.0, true},
        {"   ", 0, true, 0.0, true},
        {"abc", 0, true, 0.0, true},
        {"12abc", 0, true, 0.0, true},
        {"1 2", 0, true, 0.0, true},
        {"-", 0, true, 0.0, true},
        {"0x10", 0, true, 0.0, true}, // hexadecimal is for ToInt64 only
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // The flag is preset to the opposite of the expected outcome, so the check proves the call
        // wrote it in both directions.
        Bool error = !c.intError;
        EXPECT_EQ(String(c.text).ToInt32(&error), c.asInt);
        EXPECT_EQ(error, c.intError);
        error = !c.floatError;
        EXPECT_DOUBLE_EQ(String(c.text).ToFloat(&error), c.asFloat);
        EXPECT_EQ(error, c.floatError);
        // The fixed-column conversions behave the same on text that is not a String.
        error = !c.intError;
        // These conversions read a pointer and a length instead of a String, and the same rows
        // must give the same results.
        EXPECT_EQ(host::CStringToInt32(c.text, Int(std::strlen(c.text)), &error), c.asInt);
        EXPECT_EQ(error, c.intError);
        EXPECT_DOUBLE_EQ(host::CStringToFloat(c.text, Int(std::strlen(c.text))), c.asFloat);
    }
    // Only the given length counts, as for a field cut from a longer line.
    EXPECT_EQ(host::CStringToInt32("999999", 3), 999);
    // The first 10 characters are three spaces and "-1.2500", so the "Cl" after the field is never
    // read.
    EXPECT_DOUBLE_EQ(host::CStringToFloat("   -1.2500Cl", 10), -1.25);

    struct HexCase
    {
        const char* text;
        Int64 value;
        bool error;
    };
    // ToInt64 accepts decimal text and hexadecimal with a 0x or 0X prefix, with whitespace around
    // either. Bare hex digits such as FF fail, as do a prefix with no digits and a value one past
    // the Int64 maximum, each returning 0.
    const HexCase hex[] = {
        {"0x1F", 31, false},
        {" 0Xff8000 ", 0xff8000, false},
        {"123", 123, false},
        {"9223372036854775807", std::numeric_limits<Int64>::max(), false},
        {"9223372036854775808", 0, true},
        {"0x", 0, true},
        {"0xZZ", 0, true},
        {"FF", 0, true},
    };
    for (const HexCase& c : hex)
    {
        SCOPED_TRACE(c.text);
        Bool error = !c.error;
        EXPECT_EQ(String(c.text).ToInt64(&error), c.value);
        EXPECT_EQ(error, c.error);
    }
}

// Coordinates take a shortcut past the general parser; it must round exactly as the general one does.
TEST(HostString, DecimalsConvertExactlyAsTheGeneralParser)
{
    // The fixed seed makes the 20000 generated cases the same on every run.
    std::mt19937_64 random(20261212);
    std::vector<std::string> texts = {"0", "-0.0", "5.", ".5", "0.1", "-1.2345", "999999999999999",
                                      "0.000000000000001", "123456789.012345", "1234567890123456", "1e3"};
    for (int i = 0; i < 20000; ++i)
    {
        char buf[32];
        const int decimals = int(random() % 7);
        // A whole number of thousandths from -1000000 up to 999999.999, printed with 0 to 6
        // decimals. Fewer decimals round it, so the shortcut also sees rounded and unrounded text.
        const double v = double(int64_t(random() % 2000000000) - 1000000000) / 1000.0;
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        texts.emplace_back(buf);
    }
    for (const std::string& t : texts)
    {
        Bool error = true;
        const Float got = host::CStringToFloat(t.data(), Int(t.size()), &error);
        EXPECT_FALSE(error) << t;
        // The two values must be equal bit for bit with strtod, not merely close.
        EXPECT_EQ(got, std::strtod(t.c_str(), nullptr)) << t;
        // Both sides compare as equal when one is -0.0 and the other is 0.0, so the sign is
        // checked on its own, for example for "-0.0".
        EXPECT_EQ(std::signbit(got), std::signbit(std::strtod(t.c_str(), nullptr))) << t;
    }
}

TEST(HostFilename, JoinSuffixAndExistence)
{
    // Joining puts one slash between two non-empty parts and keeps a slash the folder already ends
    // with. An empty side yields the other side unchanged.
    const std::tuple<const char*, const char*, const char*> joins[] = {
        {"a", "b.mol", "a/b.mol"}, {"a/", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"}, {"/", "x", "/x"},
    };
    for (const auto& [folder, name, joined] : joins)
        EXPECT_EQ(Text((Filename(folder) + Filename(name)).GetString()), joined) << folder << " + " << name;

    // The suffix is the text after the last dot of the last path part. A dot in a folder name, a
    // name ending in a dot, or no dot at all gives none, and "archive.tar.gz" gives only "gz".
    const std::pair<const char*, const char*> suffixes[] = {
        {"x.mol2", "mol2"}, {"a/b/benzene.sdf", "sdf"}, {"archive.tar.gz", "gz"}, {"dir.v2/file", ""},
        {"plain", ""},      {"name.", ""},              {"", ""},
    };
    for (const auto& [path, suffix] : suffixes)
        EXPECT_EQ(Text(Filename(path).GetSuffix()), suffix) << path;

    testutil::TempDir dir;
    const std::string file = dir.Write("m.mol", "x");
    const std::string folder = (dir.Path() / "folder.mol").string();
    std::filesystem::create_directory(folder);
    // Without the second argument GeFExist answers true only for a file. With true it answers true
    // only for a folder, so "folder.mol" counts despite its name.
    EXPECT_TRUE(GeFExist(Filename(file.c_str())));
    EXPECT_FALSE(GeFExist(Filename(folder.c_str())));
    EXPECT_TRUE(GeFExist(Filename(folder.c_str()), true));
    EXPECT_FALSE(GeFExist(Filename(file.c_str()), true));
    EXPECT_FALSE(GeFExist(Filename((dir.Path() / "missing.mol").string().c_str())));
    EXPECT_FALSE(GeFExist(Filename()));
}

class HostArray : public ::testing::Test
{
protected:
    // Faults are cleared before and after each test, so a refusal armed but never used cannot fail
    // an allocation in another test.
    void SetUp() override { host::Faults::Clear(); }
    void TearDown() override { host::Faults::Clear(); }

    // Each element is followed by ';', so an empty element still shows in the joined text.
    static std::string Joined(const maxon::BaseArray<String>& a)
    {
        std::string out;
        for (const String& s : a)
            out += Text(s) + ";";
        return out;
    }
};

TEST_F(HostArray, FlushKeepsStorageResetFreesIt)
{
    maxon::BaseArray<String> a;
    for (const char* s : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(a.Append(String(s)) == maxon::OK);
    EXPECT_EQ(Joined(a), "a;b;c;d;e;");
    // The test expects a capacity of 8 once five elements have been appended.
    EXPECT_EQ(a.GetCapacityCount(), 8);

    a.Flush();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetCapacityCount(), 8);
    // A memory refusal is armed here. The append after Flush uses the storage Flush kept, so it
    // allocates nothing and the refusal stays pending, as Refused() = 0 shows.
    host::Faults::FailNext(host::AllocKind::Memory);
    EXPECT_TRUE(a.Append(String("f")) == maxon::OK); // the kept storage needs no allocation
    EXPECT_EQ(Joined(a), "f;");
    EXPECT_EQ(host::Faults::Refused(), 0);

    a.Reset();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacityCount(), 0);
    // The refusal armed above is still pending: Reset freed the storage.
    EXPECT_FALSE(a.Append(String("g")) == maxon::OK);
    EXPECT_EQ(host::Faults::Refused(), 1);
    EXPECT_EQ(a.GetCapacityCount(), 0);
}

TEST_F(HostArray, RefusedGrowthLeavesTheArrayAsItWas)
{
    maxon::BaseArray<String> a;
    for (const char* s : {"a", "b", "c", "d"})
        ASSERT_TRUE(a.Append(String(s)) == maxon::OK);
    // Four elements fill the capacity exactly, so the next append has to grow the storage.
    ASSERT_EQ(a.GetCapacityCount(), 4);

    host::Faults::FailNext(host::AllocKind::Memory);
    EXPECT_FALSE(a.Append(a[0]) == maxon::OK); // an element of the array itself, copied before the growth
    EXPECT_EQ(Joined(a), "a;b;c;d;");
    EXPECT_EQ(a.GetCapacityCount(), 4);
    EXPECT_EQ(host::Faults::Refused(), 1);

    // With no refusal pending, the same append grows the capacity from 4 to 8.
    EXPECT_TRUE(a.Append(a[0]) == maxon::OK);
    EXPECT_EQ(Joined(a), "a;b;c;d;a;");
    EXPECT_EQ(a.GetCapacityCount(), 8);
}

TEST_F(HostArray, FailedCopyLeavesTheDestinationEmpty)
{
    maxon::BaseArray<String> src;
    for (const char* s : {"1", "2", "3", "4", "5"})
        ASSERT_TRUE(src.Append(String(s)) == maxon::OK);
    maxon::BaseArray<String> dst;
    ASSERT_TRUE(dst.Append(String("old")) == maxon::OK);

    host::Faults::FailNext(host::AllocKind::Memory);
    // The failed copy leaves dst empty, holding neither "old" nor part of src, and the next
    // CopyFrom starts from there.
    EXPECT_FALSE(dst.CopyFrom(src) == maxon::OK);
    EXPECT_TRUE(dst.IsEmpty());

    EXPECT_TRUE(dst.CopyFrom(src) == maxon::OK);
    EXPECT_EQ(Joined(dst), "1;2;3;4;5;");
    EXPECT_EQ(Joined(src), "1;2;3;4;5;");
}

// A link finds its node through the node's marker, while nodes around it come and go by the thousand, as the
// objects of a cache do on every build.
TEST(HostContainer, LinksFindTheirNodesWhileNodesComeAndGo)
{
    BaseDocument* doc = BaseDocument::Alloc();
    std::vector<BaseObject*> objects;
    for (int i = 0; i < 10000; ++i)
    {
        objects.push_back(BaseObject::Alloc(Onull));
        doc->InsertObject(objects.back(), nullptr, nullptr);
    }
    BaseContainer links;
    links.SetLink(1, objects[0]);
    links.SetLink(2, objects[5000]);
    links.SetLink(3, objects[9999]);
    // Every object except the first and the last is freed, objects[5000] among them.
    for (int i = 1; i < 9999; ++i)
        BaseObject::Free(objects[i]);
    EXPECT_EQ(links.GetLink(1, doc), objects[0]);
    EXPECT_EQ(links.GetLink(2, doc), nullptr);
    EXPECT_EQ(links.GetLink(3, doc), objects[9999]);
    // Nodes made later never answer for a freed node's link.
    for (int i = 0; i < 10000; ++i)
        doc->InsertObject(BaseObject::Alloc(Onull), nullptr, nullptr);
    // The 10000 new nodes are given fresh markers, so none of them takes over the marker of the
    // freed objects[5000].
    EXPECT_EQ(links.GetLink(2, doc), nullptr);
    EXPECT_EQ(links.GetLink(1, doc), objects[0]);
    BaseDocument::Free(doc);
}

// Markers read from a file may lie far apart; they must not cost a page of the handed-out markers each, and
// the largest one must not make the next handed-out marker overflow.
TEST(HostMarkers, MarkersFromAFileCostNoPagesAndNeverOverflow)
{
    host::MarkerTable table;
    std::vector<BaseList2D*> nodes;
    // The node pointers are made-up addresses; the test only compares what Find returns with them.
    for (int i = 0; i < 3; ++i)
        nodes.push_back(reinterpret_cast<BaseList2D*>(std::uintptr_t(0x1000 * (i + 1))));
    const Int64 first = table.Enter(nodes[0]);
    EXPECT_EQ(table.PageCount(), 1u);
    // 20000 adopted markers, 4096 apart from 4196 up to 81920100, must all fit without adding a
    // second page.
    for (Int64 i = 1; i <= 20000; ++i)
        table.Adopt(i * 4096 + 100, nodes[1]);
    EXPECT_EQ(table.PageCount(), 1u);
    EXPECT_EQ(table.Find(4096 * 7 + 100), nodes[1]);
    EXPECT_EQ(table.Find(first), nodes[0]);
    // Handed out above every adopted marker, and adopting a handed-out marker takes it from its page.
    const Int64 next = table.Enter(nodes[2]);
    // The next handed-out marker must lie above the largest adopted one, 20000 * 4096 + 100 =
    // 81920100.
    EXPECT_GT(next, 20000 * 4096 + 100);
    table.Adopt(first, nodes[1]);
    EXPECT_EQ(table.Find(first), nodes[1]);
    table.Erase(first);
    EXPECT_EQ(table.Find(first), nullptr);
    // Adopting the Int64 maximum must not move the counter for handed-out markers, so the next
    // Enter still returns next + 1 instead of overflowing.
    table.Adopt(std::numeric_limits<Int64>::max(), nodes[0]);
    EXPECT_EQ(table.Find(std::numeric_limits<Int64>::max()), nodes[0]);
    EXPECT_EQ(table.Enter(nodes[2]), next + 1);
}

TEST(HostContainer, MissingIdsAnswerDefaultsAndValuesRoundTrip)
{
    BaseContainer bc;
    bc.SetInt32(1, 5); // other ids must not answer this one's value
    // The id set nowhere in the container, so every getter below must fall back to its default.
    constexpr Int32 missing = 99;
    EXPECT_EQ(bc.GetInt32(missing), 0);
    EXPECT_EQ(bc.GetFloat(missing), 0.0);
    EXPECT_FALSE(bc.GetBool(missing));
    EXPECT_EQ(bc.GetVector(missing), Vector(0, 0, 0));
    EXPECT_TRUE(bc.GetString(missing).IsEmpty());
    EXPECT_FALSE(bc.GetFilename(missing).IsPopulated());
    EXPECT_EQ(bc.GetLink(missing, static_cast<BaseDocument*>(nullptr)), nullptr);
    EXPECT_EQ(bc.GetContainerInstance(missing), nullptr);
    EXPECT_EQ(bc.GetInt32(missing, 7), 7);
    EXPECT_EQ(bc.GetVector(missing, Vector(1, 2, 3)), Vector(1, 2, 3));

    BaseObject* node = BaseObject::Alloc(Onull);
    ASSERT_NE(node, nullptr);
    BaseContainer inner(3);
    inner.SetString(1, String("in"));
    bc.SetInt32(10, -12);
    bc.SetFloat(11, 0.1);
    bc.SetBool(12, true);
    bc.SetVector(13, Vector(0.5, -1.5, 2.25));
    bc.SetString(14, String("Benzene"));
    bc.SetFilename(15, Filename("a/b.mol"));
    bc.SetContainer(16, inner);
    bc.SetLink(17, node);
    bc.SetInt32(10, 12); // set again: replaced in place

    // Nine entries: id 1 and ids 10 to 17. Setting 10 a second time added no entry.
    EXPECT_EQ(bc.GetCount(), 9);
    EXPECT_EQ(bc.GetInt32(10), 12);
    EXPECT_DOUBLE_EQ(bc.GetFloat(11), 0.1);
    EXPECT_TRUE(bc.GetBool(12));
    EXPECT_EQ(bc.GetVector(13), Vector(0.5, -1.5, 2.25));
    EXPECT_EQ(Text(bc.GetString(14)), "Benzene");
    EXPECT_EQ(Text(bc.GetFilename(15).GetString()), "a/b.mol");
    ASSERT_NE(bc.GetContainerInstance(16), nullptr);
    // Id 3 comes from the inner container's constructor and survives SetContainer.
    EXPECT_EQ(bc.GetContainerInstance(16)->GetId(), 3);
    EXPECT_EQ(Text(bc.GetContainerInstance(16)->GetString(1)), "in");
    EXPECT_EQ(bc.GetLink(17, static_cast<BaseDocument*>(nullptr)), node);
    // A value of another type answers the default.
    EXPECT_EQ(bc.GetVector(10, Vector(4)), Vector(4));
    EXPECT_EQ(Text(bc.GetString(13, String("def"))), "def");
    BaseObject::Free(node);
    EXPECT_EQ(bc.GetLink(17, static_cast<BaseDocument*>(nullptr)), nullptr); // a freed node is no longer found
}

class HostStream : public ::testing::Test
{
protected:
    // The bytes of an Int32 and a Vector, as a memory stream writes them.
    static std::vector<UChar> IntAndVector()
    {
        // A helper stream that writes an Int32 and then a Vector, giving the later tests a known
        // byte sequence.
        host::Stream out;
        out.OpenWriteMemory();
        out.WriteInt32(-5);
        out.WriteVector(Vector(1, 2, 3));
        return out.GetBuffer();
    }
};

TEST_F(HostStream, ValuesRoundTrip)
{
    BaseContainer inner(4);
    inner.SetVector(1, Vector(0.25, 0.5, 0.75));
    BaseContainer bc(9);
    bc.SetInt32(1, 2147483647);
    bc.SetFloat(2, -0.1);
    bc.SetBool(3, true);
    bc.SetString(4, String("name"));
    bc.SetFilename(5, Filename("res/ptable.csv"));
    bc.SetContainer(6, inner);

    host::Stream out;
    out.OpenWriteMemory();
    // Extreme values: the Int32 minimum, and a vector with a very small and a very large
    // component.
    out.WriteInt32(-2147483647 - 1);
    out.WriteVector(Vector(1e-9, -2.5, 1e300));
    out.WriteContainer(bc);
    out.WriteInt32(7);

    host::Stream in;
    in.OpenReadMemory(out.GetBuffer());
    Int32 i = 0;
    Vector v;
    BaseContainer back;
    EXPECT_TRUE(in.ReadInt32(&i));
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_TRUE(in.ReadVector(&v));
    EXPECT_EQ(v, Vector(1e-9, -2.5, 1e300));
    EXPECT_TRUE(in.ReadContainer(&back, true));
    EXPECT_EQ(back.GetId(), 9);
    // The whole read container is compared with the written one through GeData equality, not entry
    // by entry.
    EXPECT_TRUE(GeData(back) == GeData(bc));
    // The file name comes back as a file name value, not as a string.
    EXPECT_EQ(back.GetData(5).GetType(), DA_FILENAME);
    EXPECT_TRUE(in.ReadInt32(&i));
    EXPECT_EQ(i, 7);
    // Reading exactly what was written leaves the stream at its end with no error.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(in.GetError(), FILEERROR::NONE);
}

TEST_F(HostStream, ReadPastTheEndFailsForGood)
{
    std::vector<UChar> bytes = IntAndVector();
    bytes.pop_back(); // the vector lacks its last byte

    host::Stream in;
    in.OpenReadMemory(bytes);
    Int32 i = 0;
    EXPECT_TRUE(in.ReadInt32(&i));
    EXPECT_EQ(i, -5);
    Vector v(9, 9, 9);
    // A failed read sets its target to zero instead of leaving the old value.
    EXPECT_FALSE(in.ReadVector(&v));
    EXPECT_EQ(v, Vector(0, 0, 0));
    EXPECT_NE(in.GetError(), FILEERROR::NONE);
    i = 9;
    // Once a read has failed, later reads fail as well, zero their target and keep the error.
    EXPECT_FALSE(in.ReadInt32(&i));
    EXPECT_EQ(i, 0);
    EXPECT_NE(in.GetError(), FILEERROR::NONE);
}

TEST_F(HostStream, ReadOfTheWrongTypeFailsForGood)
{
    host::Stream in;
    in.OpenReadMemory(IntAndVector());
    Vector v(9, 9, 9);
    EXPECT_FALSE(in.ReadVector(&v)); // an Int32 stands there
    EXPECT_EQ(v, Vector(0, 0, 0));
    EXPECT_NE(in.GetError(), FILEERROR::NONE);
    Int32 i = 9;
    EXPECT_FALSE(in.ReadInt32(&i)); // would have fitted, but the stream has failed
    EXPECT_EQ(i, 0);
}
} // namespace

namespace
{
// Counts what AutoFree gives back.
struct Counted
{
    // Counts the calls to Counted::Free, so each check can tell how many objects were given back.
    static inline int freed = 0;
    // Free takes the pointer by reference and sets it to null after deleting the object.
    static void Free(Counted*& p)
    {
        ++freed;
        delete p;
        p = nullptr;
    }
};
} // namespace

TEST(HostAutoFree, FreesWhatItStillOwns)
{
    Counted::freed = 0;
    {
        // kept frees its object when the scope ends, while empty holds nothing and frees nothing,
        // so the count rises by one.
        AutoFree<Counted> kept(new Counted);
        AutoFree<Counted> empty;
        EXPECT_EQ(empty, nullptr);
    }
    EXPECT_EQ(Counted::freed, 1); // the empty one frees nothing

    Counted* handedOn = nullptr;
    {
        AutoFree<Counted> owner(new Counted);
        // Moving hands ownership to moved and leaves owner null, so only one of the two could free
        // the object.
        AutoFree<Counted> moved(std::move(owner));
        EXPECT_EQ(owner, nullptr);
        // Release gives the pointer back without freeing it, so the count stays at 1 when moved
        // goes out of scope.
        handedOn = moved.Release();
    }
    EXPECT_EQ(Counted::freed, 1); // released: the new owner frees it
    // Freed by hand, this becomes the second counted free.
    Counted::Free(handedOn);

    AutoFree<Counted> early(new Counted);
    // Free gives the object back at once and leaves early null, the third counted free, so nothing
    // is freed again when early goes out of scope.
    early.Free();
    EXPECT_EQ(early, nullptr);
    EXPECT_EQ(Counted::freed, 3);
}
