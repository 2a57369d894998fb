// Attribute texts made from engine values: "align", "valign", "color" and "bgcolor".
#pragma once

#include "platform/types.h"

class CHTMLObjProperty
{
public:
    virtual ~CHTMLObjProperty() = default;

    /// Empty when nothing is set.
    virtual CString ToString() const = 0;
};

class CHTMLPropAlignment final : public CHTMLObjProperty
{
public:
    CHTMLPropAlignment() = default;
    /// 0 left, 2 and 4 right, 6 centred; anything else sets nothing.
    explicit CHTMLPropAlignment(int engineAlignment);

    CString ToString() const override;

private:
    CStringView m_sKind;
};

class CHTMLPropVAlignment final : public CHTMLObjProperty
{
public:
    CHTMLPropVAlignment() = default;
    /// 0 top, 8 bottom, 6 middle, 24 baseline; anything else sets nothing.
    explicit CHTMLPropVAlignment(int engineAlignment);

    static CHTMLPropVAlignment Top() { return CHTMLPropVAlignment(0); }
    static CHTMLPropVAlignment Bottom() { return CHTMLPropVAlignment(8); }

    CString ToString() const override;

private:
    CStringView m_sKind;
};

class CHTMLPropColor : public CHTMLObjProperty
{
public:
    CHTMLPropColor() = default;
    explicit CHTMLPropColor(COLORREF color) : m_bSet(true), m_color(color) {}

    bool IsSet() const { return m_bSet; }
    COLORREF GetColor() const { return m_color; }

    /// "color="#rrggbb"" in lower-case digits.
    CString ToString() const override;

protected:
    CString ToString(CStringView attribute) const;

private:
    bool m_bSet = false;
    COLORREF m_color = 0;
};

class CHTMLPropColorBG final : public CHTMLPropColor
{
public:
    using CHTMLPropColor::CHTMLPropColor;

    CString ToString() const override { return CHTMLPropColor::ToString(u"bgcolor"); }
};

/// " bordercolor=..." and " bgcolor=...": the forms in which tables carry a frame and a fill colour.
CString BorderColorAttribute(COLORREF color);
CString BackgroundColorAttribute(COLORREF color);
