/*
 * Checks how a job description is read through property nodes: values by path with fallbacks,
 * walks over children, font strings and a dump to a file. Most tests write a small JSON text, let
 * the engine's reader build a tree from it and wrap that tree in a property list; one builds its
 * tree by hand to get a value that holds a NUL. The list and its tree are held by the fixture, so
 * the nodes taken from them stay usable for the rest of the test.
 */
#include "engine/host/json_documents.h"
#include "frame/property_list.h"
#include "platform/encoding.h"
#include "tests/support/reports.h"
#include "tests/support/sandbox.h"

namespace
{
class PropertyLists : public CSandboxTest
{
protected:
    /// The description as the engine hands it over: the first document of a report file.
    CPropertyList& Open(const std::string& json)
    {
        m_pTree = CJsonDocuments(FromUtf8(Write("description.json", json))).ReadNext();
        // Replaces the list of an earlier call, so a reference or a node taken from that one must
        // not be used afterwards.
        return m_list.emplace(m_pTree.Get());
    }

    // Declared before the list so that it is destroyed after it: the list was built from a bare
    // pointer to this tree.
    CComPtr<CPropertyTree> m_pTree;
    std::optional<CPropertyList> m_list;
};

TEST_F(PropertyLists, ReadValuesByPathOrTheirFallbacks)
{
    // Slashes separate the steps of a path, while a dot belongs to the name, as in
    // "PaintRect.SCM". Each kind of value appears once here so that every getter has something to
    // read.
    const CPropertyNode& root = Open(R"({"Job": {
        "Frame": {"Top": {"Color": 255}}, "PaintRect.SCM": [1, -2, 3000000000, 4], "Origin": [5, 6],
        "bFill": true, "Count": "42 pages", "Name": "Größe 😀", "Empty": "", "Engine": {"Secret": "x"}}})")
                                    .GetRoot();
    const CPropertyNode job(root, u"Job");
    ASSERT_TRUE(job.Exists());

    EXPECT_EQ(job.GetInt(u"Frame/Top/Color"), 255);
    // A COLORREF keeps red in its lowest byte, so the plain number 255 is pure red.
    EXPECT_EQ(root.GetColor(u"Job/Frame/Top/Color"), RGB(255, 0, 0));
    // The leading digits count and the words behind them are ignored: "42 pages" reads as 42.
    EXPECT_EQ(job.GetInt(u"Count"), 42);
    EXPECT_TRUE(job.GetBool(u"bFill"));
    EXPECT_EQ(job.GetRect(u"PaintRect.SCM"), (CRect{1, -2, INT32_MAX, 4})) << "a side beyond 32 bits saturates";
    EXPECT_EQ(job.GetPoint(u"Origin"), (CPoint{5, 6}));
    EXPECT_EQ(job.GetString(u"Name"), u"Größe 😀");
    EXPECT_EQ(job.GetString(u"Empty", u"fallback"), u"") << "a present key replaces the fallback";

    // Missing keys, keys that name a sub-list or lead through a value, and what the engine keeps to itself.
    for (LPCWSTR key : {u"Missing", u"Frame", u"Frame/Top/Color/Deeper", u"Frame/top/Color", u"Engine/Secret"})
    {
        EXPECT_EQ(job.GetInt(key, -1), -1) << ToUtf8(key);
        EXPECT_EQ(job.GetString(key, u"none"), u"none") << ToUtf8(key);
        EXPECT_EQ(job.GetColor(key, kWhite), kWhite) << ToUtf8(key);
        EXPECT_EQ(job.GetRect(key, {7, 8, 9, 10}), (CRect{7, 8, 9, 10})) << ToUtf8(key);
        EXPECT_EQ(job.GetPoint(key, {7, 8}), (CPoint{7, 8})) << ToUtf8(key);
        EXPECT_TRUE(job.GetBool(key, true)) << ToUtf8(key);
    }
    EXPECT_EQ(job.GetRect(u"Origin", {1, 1, 1, 1}), (CRect{1, 1, 1, 1})) << "two numbers are no rectangle";

    // A node for a path that leads nowhere can still be used: it reports that it does not exist
    // and answers each getter with the fallback, so callers need no check before reading.
    const CPropertyNode missing(job, u"No/Such/List");
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetInt(u"Count", 3), 3);
    EXPECT_EQ(missing.GetString(u"Name", u"none"), u"none");
    EXPECT_FALSE(CPropertyNode(job, u"Engine").Exists());
}

TEST_F(PropertyLists, ReadATextUpToItsFirstNul)
{
    // An engine may hand over a value with a NUL inside; what follows it is no part of the text.
    const auto tree = MakeCom<CPropertyTree>();
    // The length 5 is given explicitly, because a view made from the literal's pointer alone would
    // end at the NUL and the case would not be tested.
    tree->AddValue(tree->GetRoot(), u"Cut", CStringView(u"ab\0cd", 5));
    const CPropertyList list(tree.Get());
    EXPECT_EQ(list.GetRoot().GetString(u"Cut"), u"ab");
}

TEST_F(PropertyLists, WalkTheDirectChildrenInTheirOrder)
{
    const CPropertyNode& root = Open(R"({"Type Dependent Properties": {
        "Line": [{"Cell": {"Text": "a"}, "Cell ": 1}, {"Cell": [{"Text": "b"}, {"Text": "c"}]}],
        "Cell": "a plain value", "Engine": {"Cell": {}}}})")
                                    .GetRoot();
    const CPropertyNode list(root, u"Type Dependent Properties");

    std::vector<std::string> seen;
    // The two elements of the array arrive as two children with the same name "Line". A child that
    // is a list is noted with "[]", a plain one with its value, and "Engine" must not arrive at
    // all.
    list.EnumChildren([&](CStringView name, CStringView value, const CPropertyNode& child)
                      { seen.push_back(ToUtf8(name) + (child.Exists() ? "[]" : "=" + ToUtf8(value))); });
    EXPECT_THAT(seen, testing::ElementsAre("Line[]", "Line[]", "Cell=a plain value"));

    std::vector<std::string> texts;
    // The overload with a name hands over only lists of exactly that name. The first line gives
    // "a", its neighbour "Cell " with a trailing blank is skipped, and the array in the second
    // line gives "b" and "c".
    list.EnumChildren(u"Line",
                      [&](const CPropertyNode& line) {
                          line.EnumChildren(u"Cell", [&](const CPropertyNode& cell)
                                            { texts.push_back(ToUtf8(cell.GetString(u"Text"))); });
                      });
    EXPECT_THAT(texts, testing::ElementsAre("a", "b", "c")) << "plain values and near names are passed over";

    int calls = 0;
    // The callback's exception must pass through EnumChildren unchanged, after the first of the
    // three children.
    const auto failing = [&](CStringView, CStringView, const CPropertyNode&)
    {
        ++calls;
        throw std::runtime_error("stop");
    };
    EXPECT_THROW(list.EnumChildren(failing), std::runtime_error);
    EXPECT_EQ(calls, 1) << "the walk ends at the failure";
}

TEST_F(PropertyLists, ReadBothFontFormsAndTheDefault)
{
    struct CCase
    {
        const char* text;
        COLORREF color;
        double size;
        std::int32_t weight;
        std::uint8_t italic, underline;
        const char16_t* face;
    };
    // Two notations: a decimal colour with commas, and a hexadecimal one with semicolons. Numbers
    // too large for a byte keep their low byte, so the colour (256,1,258) becomes (0,1,2) and an
    // italic value of 257 becomes 1. A closing brace ends the face name, as does "|", but a
    // closing parenthesis stays part of it. The last face is cut after 30 characters.
    const CCase cases[] = {
        {"{(255,0,0),10.5,-14,0,0,0,700,1,0,0,0,0,0,0,0,Arial}", RGB(255, 0, 0), 10.5, 700, 1, 0, u"Arial"},
        {"{(256,1,258),8,-11,0,0,0,400,0,1,0,0,0,0,0,34,Liberation Sans}", RGB(0, 1, 2), 8, 400, 0, 1,
         u"Liberation Sans"},
        {"(ff8000;12;-16;0;0;0;400;257;0;0;0;0;0;0;0;Times New Roman)", 0xFF8000, 12, 400, 1, 0, u"Times New Roman)"},
        {"(FF;9;-12;0;0;0;700;0;0;0;0;0;0;0;0;Courier|old\n", 0xFF, 9, 700, 0, 0, u"Courier"},
        {"{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,A Face Name Of Forty Characters In All.}", kBlack, 10, 400, 0, 0,
         u"A Face Name Of Forty Character"},
    };
    // The cases are added as "F0", "F1" and so on, and the loop below looks them up by the same
    // index. "Default" and "Empty" serve the checks at the end.
    std::string json = R"({"Default": "default", "Empty": "")";
    for (std::size_t index = 0; index < std::size(cases); ++index)
        json += ", \"F" + std::to_string(index) + "\": " + Quoted(cases[index].text);
    const CPropertyNode& root = Open(json + "}").GetRoot();

    for (std::size_t index = 0; index < std::size(cases); ++index)
    {
        const CCase& test = cases[index];
        CFontDescription font;
        // Starts as true so that the test notices if GetFont does not write false for an explicit
        // font.
        bool isDefault = true;
        ASSERT_TRUE(root.GetFont(FromUtf8("F" + std::to_string(index)).c_str(), font, isDefault)) << test.text;
        EXPECT_FALSE(isDefault);
        EXPECT_EQ(font.color, test.color) << test.text;
        EXPECT_EQ(font.size, test.size) << test.text;
        EXPECT_EQ(font.font.lfWeight, test.weight) << test.text;
        EXPECT_EQ(font.font.lfItalic, test.italic) << test.text;
        EXPECT_EQ(font.font.lfUnderline, test.underline) << test.text;
        EXPECT_EQ(font.font.lfFaceName, test.face) << test.text;
    }

    // Values that none of the cases uses, so a write into the font would show in the comparison
    // with the copy.
    CFontDescription font{.color = kWhite, .size = 99};
    const CFontDescription before = font;
    bool isDefault = false;
    EXPECT_TRUE(root.GetFont(u"Default", font, isDefault));
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(font, before) << "the caller's default font stays";
    // Set back after the default font made it true, to show that the two failing reads leave the
    // flag alone as well as the font.
    isDefault = false;
    EXPECT_FALSE(root.GetFont(u"Empty", font, isDefault));
    EXPECT_FALSE(root.GetFont(u"Missing", font, isDefault));
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(font, before);
}

TEST_F(PropertyLists, DumpTheWholeListIntoAFileThatIsNamed)
{
    const CPropertyList& list = Open(R"({"Job": {"Name": "A", "Engine": {"Secret": "x"}}, "Size": 3})");
    // An empty name is refused with -99, while 0 stands for success, so the result must not be
    // read as a truth value.
    EXPECT_EQ(list.Dump({}), -99);
    ASSERT_EQ(list.Dump(FromUtf8(Path("dump.log"))), 0);
    const std::string dump = Read("dump.log");
    EXPECT_THAT(dump, testing::AllOf(testing::HasSubstr("Job"), testing::HasSubstr("Name=A"),
                                     testing::HasSubstr("Size=3"), testing::Not(testing::HasSubstr("Secret"))));
}
} // namespace
