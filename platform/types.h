// The plain values that every floor speaks in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using CString = std::u16string;
using CStringView = std::u16string_view;
using CStringList = std::vector<CString>;
using LPCWSTR = const char16_t*;

using CByteArray = std::vector<std::uint8_t>;
using CByteView = std::span<const std::uint8_t>;

inline CByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsChars(CByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class CWindow;
struct CIcon;
using HWND = CWindow*;
using HICON = const CIcon*;
using HMODULE = void*;

/// Red is in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF color)
{
    return static_cast<int>(color & 0xFF);
}
constexpr int GetGValue(COLORREF color)
{
    return static_cast<int>(color >> 8 & 0xFF);
}
constexpr int GetBValue(COLORREF color)
{
    return static_cast<int>(color >> 16 & 0xFF);
}

constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;

/// Geometry as it crosses a module's edge.
struct POINT
{
    std::int32_t x = 0, y = 0;
};

struct RECT
{
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/// Geometry as it is computed with: wide enough that no sum or product of two 32-bit values overflows.
struct CPoint
{
    std::int64_t x = 0, y = 0;

    bool operator==(const CPoint&) const = default;
};

struct CRect
{
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;

    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
    bool HasArea() const { return Width() > 0 && Height() > 0; }
    bool operator==(const CRect&) const = default;
};

/// Truncates toward zero and saturates; what is not a number becomes 0.
template <class Number>
constexpr std::int32_t ClampToInt(Number value)
{
    using Limits = std::numeric_limits<std::int32_t>;
    const auto wide = static_cast<double>(value);
    return wide != wide ? 0 : static_cast<std::int32_t>(std::clamp<double>(wide, Limits::min(), Limits::max()));
}

/// value * numerator / denominator, to the nearest integer with halves away from zero; -1 for a denominator of 0.
constexpr std::int64_t MulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = value * numerator;
    return (product + ((product < 0) == (denominator < 0) ? denominator : -denominator) / 2) / denominator;
}

struct LOGFONT
{
    std::int32_t lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    std::uint8_t lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    CString lfFaceName;

    bool operator==(const LOGFONT&) const = default;
};

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr std::size_t MAX_PATH = 260;
