// The keys under which the spreadsheet document shares its cell formats.
#pragma once

#include "api/object_records.h"

#include <functional>

/// The look of a frame on one cell.
struct FrameRecord
{
    std::int32_t sideLineType[4]; ///< left, top, right, bottom
    std::int32_t sideWidthClass[4];
    std::int32_t fillType;
    std::int32_t sideColor[4];
    std::int32_t secondFillColor;
    std::int32_t fillColor;

    bool operator==(const FrameRecord&) const = default;
};

/// The fill of a frame item, without its sides.
FrameRecord CopyFrameRecord(const RectRecord& frame);

/// The whole frame item: its sides as well.
FrameRecord CopyWholeFrameRecord(const RectRecord& frame);

/// What a text cell's format is made of.
struct CellFormatKey
{
    double left, top, right, bottom;
    std::int32_t page;
    std::int32_t verticalAlignment, horizontalAlignment, rotation;
    std::int32_t fontSize; ///< whole points
    std::int32_t charset, fillType, numberFormatId, fontColor, fillColor, secondFillColor;
    std::uint8_t bold, italic, underline, strikeOut, wrap;
    CString numberFormat, fontFace;
    std::int32_t dataColumn, dataRow, flag;
};

CellFormatKey CopyCellFormatKey(const TextItem& item);

/// Everything that shows, and nothing of the cell's place.
bool CellFormatKeyEquals(const CellFormatKey& a, const CellFormatKey& b);

/// The few attributes that tell the cells of a data-only sheet apart.
bool CellFormatKeyEqualsDataOnly(const CellFormatKey& a, const CellFormatKey& b);

struct CFrameRecordHash
{
    std::size_t operator()(const FrameRecord& record) const;
};

/// Hashes only what both comparisons look at, so that one hash serves either.
struct CCellFormatKeyHash
{
    std::size_t operator()(const CellFormatKey& key) const;
};
