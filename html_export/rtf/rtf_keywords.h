// The part of RTF that the reader understands: its control words and the properties they set.
#pragma once

#include "platform/types.h"

/// The properties that control words set; also the kinds of the spans that the converter opens.
enum IPROP
{
    ipropBold = 0,
    ipropItalic = 1,
    ipropUnderline = 2,
    ipropLeftInd = 3,
    ipropRightInd = 4,
    ipropFirstInd = 5,
    ipropCols = 6,
    ipropPgnX = 7,
    ipropPgnY = 8,
    ipropXaPage = 9,
    ipropYaPage = 10,
    ipropXaLeft = 11,
    ipropXaRight = 12,
    ipropYaTop = 13,
    ipropYaBottom = 14,
    ipropPgnStart = 15,
    ipropSbk = 16,
    ipropPgnFormat = 17,
    ipropFacingp = 18,
    ipropLandscape = 19,
    ipropJust = 20,
    ipropPard = 21,
    ipropPlain = 22,
    ipropSectd = 23,
    ipropColor = 24,
    ipropFont = 25,
    ipropFontSize = 26,
    ipropMax = 27
};

enum class KeywordKind
{
    Character,   ///< stands for the character in `index`, a UTF-16 code unit
    Destination, ///< a group whose text is read and not written
    Property,    ///< sets the property `index`
    Special      ///< runs the special action `index`
};

namespace SpecialKeyword
{
constexpr int SkipUnknown = 2;
constexpr int Break = 3;
constexpr int ColorTable = 4;
constexpr int FontTable = 5;
constexpr int Unicode = 6;
} // namespace SpecialKeyword

struct CRtfKeyword
{
    std::string_view keyword;
    int defaultValue;
    bool useDefault; ///< the parameter is ignored
    KeywordKind kind;
    int index;
};

enum class PropertyAction
{
    Byte,
    Word, ///< 32 bits
    Special
};

enum class PropertyGroup
{
    Character,
    Paragraph,
    Section,
    Document
};

struct CRtfProperty
{
    PropertyAction action;
    PropertyGroup group;
};

/// The row of exactly this control word, or none.
const CRtfKeyword* FindRtfKeyword(std::string_view keyword);

/// The row of a property; none outside the table.
const CRtfProperty* FindRtfProperty(int index);
