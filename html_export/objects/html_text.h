// Report texts: text objects with their paragraphs, and RTF texts as objects or as plain text. With a form header,
// text objects whose identifier begins with a form prefix become form controls.
#pragma once

#include "html_export/objects/html_object.h"

class CHTMLRvText;

class CHTMLRvTextParagraph final : public CHTMLRvObject
{
public:
    CHTMLRvTextParagraph(CExportTypeHTML& exporter, const CPropertyNode& node, const CHTMLRvText& text);

    CString Write() override;

    /// As the report holds it, unescaped.
    CString GetText() const { return GetString(Section::Object, u"Text"); }

    /// Set by the text when another paragraph stands below this one.
    bool m_bKeepHeight = false;

private:
    const CHTMLRvText& m_text;
};

class CHTMLRvText final : public CHTMLRvObject
{
public:
    CHTMLRvText(CExportTypeHTML& exporter, const CPropertyNode& node);

    CString Write() override;

    /// 2 draws frames as the table's border, 3 as CSS borders.
    int GetFramesMode() const { return m_nFramesMode; }

    bool HasIdentifierLink() const { return m_bIdentifierLink; }
    CString GetEscapedLinkTarget() const { return GetLinkTarget(); }

private:
    std::optional<CString> WriteFormControl() const;
    CString GetFirstText() const;

    int m_nFramesMode;
    std::vector<std::unique_ptr<CHTMLRvTextParagraph>> m_paragraphs;
};

/// An RTF text that the engine delivers as its source, converted to HTML.
class CHTMLRvRTFText final : public CHTMLRvObject
{
public:
    CHTMLRvRTFText(CExportTypeHTML& exporter, const CPropertyNode& node);

    CString Write() override;

private:
    int m_nFramesMode;
};

/// An RTF text that the engine delivers as plain text, in the job's default font.
class CHTMLRvRTFPlainText final : public CHTMLRvObject
{
public:
    using CHTMLRvObject::CHTMLRvObject;

    CString Write() override;
};

namespace TextFrames
{
constexpr int Border = 2;
constexpr int CellStyles = 3;
} // namespace TextFrames

/// The text frames mode that an option's value stands for.
int ReadTextFramesMode(int option);
