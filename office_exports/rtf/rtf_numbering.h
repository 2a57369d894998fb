// The fonts and colours of a document. Numbers are given in the order of asking and never change.
#pragma once

#include "platform/types.h"

#include <unordered_map>

class CRTFFontTable
{
public:
    int GetFontIndex(CStringView face, int charSet);

    /// For a ready entry: what stands between a font's number and its semicolon.
    int GetEntryIndex(const CString& entry);

    CString Write() const;

private:
    std::unordered_map<CString, int> m_mapNumbers;
    CString m_sEntries;
};

class CRTFColorTable
{
public:
    /// From 1; number 0 is the automatic colour.
    int GetColorIndex(COLORREF color);

    CString Write() const;

private:
    std::unordered_map<COLORREF, int> m_mapNumbers;
    CString m_sEntries;
};

struct CRTFNumbering
{
    CRTFFontTable fonts;
    CRTFColorTable colors;
};
