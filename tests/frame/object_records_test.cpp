/*
 * Checks the raw byte layout and text ownership of the frame's object records, then the conversion
 * of frame widths and flags. The layout tests run a record's Init function and list the bytes that
 * are left non-zero, so a field that moves or is forgotten shows up as a wrong offset or value.
 * The width table probes both sides of the range bounds.
 */
#include "frame/objects/rv_object.h"

#include <cstring>
#include <gmock/gmock.h>

namespace
{
/// The bytes that are not 0, as (offset, byte) pairs.
template <class Record>
std::vector<std::pair<std::size_t, int>> SetBytes(const Record& record)
{
    std::vector<std::pair<std::size_t, int>> bytes;
    const auto* start = reinterpret_cast<const std::uint8_t*>(&record);
    for (std::size_t offset = 0; offset < sizeof(Record); ++offset)
    {
        if (start[offset] != 0)
            bytes.emplace_back(offset, start[offset]);
    }
    return bytes;
}

using Bytes = std::vector<std::pair<std::size_t, int>>;

TEST(ObjectRecords, StartWithNothingButTheirKindAndTheirFixedValues)
{
    // The junk fill makes a skipped byte visible: one that InitLineRecord left alone, padding
    // included, would be listed as 171 (0xAB) at its offset. The oval and the rectangle are tested
    // in the same way.
    LineRecord line;
    std::memset(&line, 0xAB, sizeof line);
    InitLineRecord(line);
    EXPECT_EQ(SetBytes(line), (Bytes{{52, 4}}));

    OvalRecord oval;
    std::memset(&oval, 0xAB, sizeof oval);
    InitOvalRecord(oval);
    EXPECT_EQ(SetBytes(oval), (Bytes{{64, 5}}));

    RectRecord rect;
    std::memset(&rect, 0xAB, sizeof rect);
    InitRectRecord(rect);
    EXPECT_EQ(SetBytes(rect), (Bytes{{168, 3}}));

    // This record and the text item below own strings, so they are not filled with junk first:
    // that would overwrite members that are already constructed.
    PictureRecord picture;
    InitPictureRecord(picture);
    // 1.0 as a little-endian double: 00 00 00 00 00 00 F0 3F.
    EXPECT_EQ(SetBytes(picture), (Bytes{{38, 0xF0}, {39, 0x3F}, {80, 2}}));

    TextItem text;
    InitTextItem(text);
    EXPECT_EQ(SetBytes(text), (Bytes{{136, 1}}));
    EXPECT_EQ(CStringView(text.value.c_str()), u"");
}

TEST(ObjectRecords, OwnTheirTextsAsTerminatedPointers)
{
    TextItem item;
    InitTextItem(item);
    item.value = CStringView(u"Größe");
    TextItem copy = item;
    item.value = CStringView(u"x");

    // Reads the text as a bare pointer at byte 112, which only works while the string member
    // consists of a pointer to terminated characters. The copy was taken before item.value
    // changed, so it must still hold the first text.
    LPCWSTR const* stored = reinterpret_cast<LPCWSTR const*>(reinterpret_cast<const std::uint8_t*>(&copy) + 112);
    EXPECT_EQ(CStringView(*stored), u"Größe");
    EXPECT_EQ(item.value.View(), u"x");

    PictureRecord picture;
    InitPictureRecord(picture);
    picture.path = CStringView(u"C:\\out\\1.png");
    PictureRecord moved = std::move(picture);
    EXPECT_EQ(moved.path.View(), u"C:\\out\\1.png");
    EXPECT_TRUE(picture.path.empty()); // NOLINT(bugprone-use-after-move): what a move leaves behind is the point
}

TEST(FrameWidths, FallIntoTheRangesThatIncludeTheirUpperBound)
{
    // Widened to double in the table, the float differs slightly from the literal 0.1764, so the
    // bound is met at the float's own value.
    const float thinnest = 0.1764F;
    struct Case
    {
        double width;
        int widthClass, eighthPoints, emu;
    };
    // The two measures agree, as an eighth of a point is 1587.5 EMU: 4 gives 6350, 6 gives 9525,
    // 24 gives 38100 and 48 gives 76200. Above 3.0 the class still rises to 3 while both measures
    // stay at their highest value.
    for (const Case& example : {
             Case{-0.5, 0, 0, 0},
             Case{0, 1, 4, 6350},
             Case{thinnest, 1, 4, 6350},
             Case{0.18, 1, 6, 9525},
             Case{1.0, 1, 24, 38100},
             Case{2.1162, 2, 48, 76200},
             Case{3.0, 2, 48, 76200},
             Case{3.01, 3, 48, 76200},
         })
    {
        EXPECT_EQ(FrameWidthToClass(example.width), example.widthClass) << example.width;
        EXPECT_EQ(FrameWidthToEighthPoints(example.width), example.eighthPoints) << example.width;
        EXPECT_EQ(FrameWidthToEMU(example.width), example.emu) << example.width;
    }
    EXPECT_EQ(FrameFlagToStyle(1), 0);
    EXPECT_EQ(FrameFlagToStyle(0), 2);
}
} // namespace
