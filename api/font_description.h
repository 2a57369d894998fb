// The two text forms in which a description names a font. The engine and the exporters both read them.
#pragma once

#include "platform/text.h"

#include <array>

struct CFontDescription
{
    LOGFONT font;
    COLORREF color = kBlack;
    double size = 0; ///< in points

    bool operator==(const CFontDescription&) const = default;
};

/// In place of a description: the job's default font is meant.
constexpr CStringView kDefaultFontText = u"default";

/// Reads "(colour;size;thirteen fields;face|" with a hexadecimal colour, or "{(red,green,blue),size,thirteen
/// fields,face}". Fields that the text lacks are 0.
inline CFontDescription ParseFontDescription(CStringView text)
{
    constexpr std::size_t kLongestFaceName = 30;
    const bool isOldForm = text.starts_with(u'(');
    const auto next = [&]
    {
        const CStringView field = text.substr(0, text.find(isOldForm ? u';' : u','));
        text.remove_prefix(std::min(field.size() + 1, text.size()));
        return field;
    };

    CFontDescription result;
    text.remove_prefix(std::min<std::size_t>(isOldForm ? 1 : 2, text.size()));
    if (isOldForm)
    {
        for (const char16_t digit : ToLower(next()))
        {
            if (const std::size_t value = CStringView(u"0123456789abcdef").find(digit); value != CStringView::npos)
                result.color = result.color << 4 | static_cast<COLORREF>(value);
        }
        result.size = ToInt(next());
    }
    else
    {
        const std::array channels{ToInt(next()), ToInt(next()), ToInt(next())};
        result.color = RGB(channels[0], channels[1], channels[2]);
        result.size = ToDouble(next());
    }

    LOGFONT& font = result.font;
    for (std::int32_t* field : {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight})
        *field = ToInt(next());
    for (std::uint8_t* field : {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
                                &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily})
        *field = static_cast<std::uint8_t>(ToInt(next()));
    font.lfFaceName = text.substr(0, std::min(text.find_first_of(isOldForm ? u"|\n" : u"}"), kLongestFaceName));
    if (!font.lfFaceName.empty() && IsHighSurrogate(font.lfFaceName.back()))
        font.lfFaceName.pop_back();
    return result;
}
