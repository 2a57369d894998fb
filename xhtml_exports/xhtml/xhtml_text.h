// Report texts: a text with its paragraphs, each with a CSS class of its own that the exporter merges with equal
// ones; an RTF text converted to HTML; and an RTF text delivered as plain text.
#pragma once

#include "xhtml_exports/xhtml/xhtml_object.h"

#include <memory>

class CXHTMLRvText;

class CXHTMLRvTextParagraph : public CXHTMLRvObject
{
public:
    CXHTMLRvTextParagraph(CXHTMLRvText& text, CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override;

    CString GetText() const { return GetString(Section::Object, u"Text"); }

    /// With `next` set below it, the paragraph keeps at least its rectangle's height.
    void KeepHeightAbove(const CXHTMLRvTextParagraph& next);

protected:
    /// The paragraph element around the converted text.
    virtual CString WriteParagraph(CStringView text, CStringView className) const;

    /// The paragraph as a link to the anchor `source`.
    virtual CString WriteSourceLink(CStringView text, CStringView className, int source) const;

    CXHTMLRvText& m_text;

private:
    CString MakeBlock(const CFontDescription& font) const;

    int m_nFitStrategy;
    bool m_bForceWrap, m_bJustified;
    double m_dKeptHeight = 0; ///< millimetres
};

class CXHTMLRvText : public CXHTMLRvObject
{
public:
    CXHTMLRvText(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override;

    virtual void ReadParagraphs();

    // For the paragraphs.
    bool IsIdentifierLink() const { return m_bIdentifierLink; }
    const CString& GetLinkTarget() const { return m_sLinkTarget; }
    const CRect& GetInnerCell() const { return m_rcInnerCell; }
    double GetBoxWidth() const { return GetWidthMM(); }
    std::int64_t GetSpacingWidth() const { return m_nSpacingLeft + m_nSpacingRight; }
    void SetParagraphRule(CString selector, CString block) { SetCssRule(std::move(selector), std::move(block)); }

protected:
    virtual std::unique_ptr<CXHTMLRvTextParagraph> CreateParagraph(const CPropertyNode& node);

    std::vector<std::unique_ptr<CXHTMLRvTextParagraph>> m_listParagraphs;

private:
    CString GetFrameDeclarations() const;
    void KeepStackedHeights();

    float m_fFrameLeft = 0, m_fFrameRight = 0, m_fFrameTop = 0, m_fFrameBottom = 0; ///< millimetres
    std::int64_t m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;      ///< 1/1000 mm
    CRect m_rcInnerCell;
};

/// An RTF text, converted to HTML.
class CXHTMLRvRTFText final : public CXHTMLRvObject
{
public:
    CXHTMLRvRTFText(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }
};

/// An RTF text that the engine delivered as plain text.
class CXHTMLRvRTFPlainText final : public CXHTMLRvObject
{
public:
    CXHTMLRvRTFPlainText(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }
};
