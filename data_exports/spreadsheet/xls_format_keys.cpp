/*
 * Reduces frame and text items to keys under which cells can share a format. The copy functions
 * bring widths, font sizes and on/off flags to whole values, and the hashes and comparisons then
 * work on the keys alone. Both comparisons of text keys ignore position and page, and their hash
 * keeps to fields that both of them read.
 */
#include "data_exports/spreadsheet/xls_format_keys.h"

#include <cmath>
#include <string_view>

namespace
{
// Only exactly 1 counts as on: 0, 2 and -1 all give 0 and so compare alike.
std::uint8_t IsOn(std::int32_t value)
{
    return value == 1 ? 1 : 0;
}

void Combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}
} // namespace

// The sides stay zero, so two frames that differ only in their sides give equal records.
FrameRecord CopyFrameRecord(const RectRecord& frame)
{
    FrameRecord record{};
    record.fillType = frame.fillType;
    record.secondFillColor = frame.secondFillColor;
    record.fillColor = frame.fillColor;
    return record;
}

FrameRecord CopyWholeFrameRecord(const RectRecord& frame)
{
    FrameRecord record = CopyFrameRecord(frame);
    for (int side = 0; side < 4; ++side)
    {
        record.sideLineType[side] = frame.sideLineType[side];
        record.sideWidthClass[side] = ClampToInt(frame.sideWidth[side]);
        record.sideColor[side] = frame.sideColor[side];
    }
    return record;
}

CellFormatKey CopyCellFormatKey(const TextItem& item)
{
    // The font size loses its fraction: 10.5 and 10.9 both become 10 and can share a format.
    return {
        .left = item.left,
        .top = item.top,
        .right = item.right,
        .bottom = item.bottom,
        .page = item.page,
        .verticalAlignment = item.verticalAlignment,
        .horizontalAlignment = item.horizontalAlignment,
        .rotation = item.rotation,
        .fontSize = ClampToInt(std::trunc(item.fontSize)),
        .charset = item.charset,
        .fillType = item.fillType,
        .numberFormatId = item.numberFormatId,
        .fontColor = item.fontColor,
        .fillColor = item.fillColor,
        .secondFillColor = item.secondFillColor,
        .bold = IsOn(item.bold),
        .italic = IsOn(item.italic),
        .underline = IsOn(item.underline),
        .strikeOut = IsOn(item.strikeOut),
        .wrap = IsOn(item.wrap),
        .numberFormat = CString(item.numberFormat.View()),
        .fontFace = CString(item.fontFace.View()),
        .dataColumn = item.dataColumn,
        .dataRow = item.dataRow,
        .flag = item.flag,
    };
}

bool CellFormatKeyEquals(const CellFormatKey& a, const CellFormatKey& b)
{
    const auto shown = [](const CellFormatKey& key)
    {
        return std::tie(key.verticalAlignment, key.horizontalAlignment, key.rotation, key.wrap, key.fontSize,
                        key.charset, key.fontColor, key.bold, key.italic, key.underline, key.strikeOut,
                        key.numberFormat, key.fontFace, key.fillColor, key.secondFillColor, key.fillType,
                        key.numberFormatId);
    };
    return shown(a) == shown(b);
}

bool CellFormatKeyEqualsDataOnly(const CellFormatKey& a, const CellFormatKey& b)
{
    return a.numberFormatId == b.numberFormatId && a.bold == b.bold && a.italic == b.italic &&
           a.horizontalAlignment == b.horizontalAlignment && a.wrap == b.wrap;
}

std::size_t CFrameRecordHash::operator()(const FrameRecord& record) const
{
    // Hashing the raw bytes agrees with == only while the record has no padding; it now consists
    // of 32-bit integers alone.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&record), sizeof record));
}

std::size_t CCellFormatKeyHash::operator()(const CellFormatKey& key) const
{
    // These are exactly the fields of CellFormatKeyEqualsDataOnly. Hashing one more, say the font
    // colour, would give different hashes to keys which that comparison calls equal.
    std::size_t seed = static_cast<std::size_t>(key.numberFormatId);
    Combine(seed, key.bold);
    Combine(seed, key.italic);
    Combine(seed, static_cast<std::size_t>(key.horizontalAlignment));
    Combine(seed, key.wrap);
    return seed;
}
