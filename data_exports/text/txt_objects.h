// The report objects as delimited text. A wrapper appends its text to a buffer; the buffer goes through the
// exporter's character set as a whole, so every character of the file is in that set.
#pragma once

#include "frame/property_list.h"

class CExportTypeTXT;

class CTXTRvObject
{
public:
    CTXTRvObject(CExportTypeTXT& exporter, const CPropertyNode& node) : m_exporter(exporter), m_node(node) {}
    CTXTRvObject(const CTXTRvObject&) = delete;
    CTXTRvObject& operator=(const CTXTRvObject&) = delete;
    virtual ~CTXTRvObject() = default;

    /// An object of a kind that has no text writes nothing.
    virtual void Write(CString& /*out*/) const {}

protected:
    CExportTypeTXT& m_exporter;
    CPropertyNode m_node;
};

class CTXTRvTableLine;

/// A table or a crosstab: a line of text for each of its lines that is written.
class CTXTRvTable final : public CTXTRvObject
{
public:
    CTXTRvTable(CExportTypeTXT& exporter, const CPropertyNode& node);
    ~CTXTRvTable() override;

    void Write(CString& out) const override;

private:
    std::vector<std::unique_ptr<CTXTRvTableLine>> m_lines;
};

class CTXTRvTableCell
{
public:
    explicit CTXTRvTableCell(std::unique_ptr<CTXTRvObject> content) : m_pContent(std::move(content)) {}

    void Write(CString& out) const;

private:
    std::unique_ptr<CTXTRvObject> m_pContent;
};

class CTXTRvTableLine final : public CTXTRvObject
{
public:
    CTXTRvTableLine(CExportTypeTXT& exporter, const CPropertyNode& node);

    /// The cells framed and separated, and CR LF; nothing when the line is filtered out.
    void Write(CString& out) const override;

private:
    void CreateCell(const CPropertyNode& node);

    int m_nLineType;
    std::vector<CTXTRvTableCell> m_cells;
};

/// A text's paragraphs, run together.
class CTXTRvText final : public CTXTRvObject
{
public:
    CTXTRvText(CExportTypeTXT& exporter, const CPropertyNode& node);

    void Write(CString& out) const override;

private:
    std::vector<CPropertyNode> m_paragraphs;
};

/// An RTF text, delivered as its source or as plain text: its "Text" either way.
class CTXTRvRTFText final : public CTXTRvObject
{
public:
    using CTXTRvObject::CTXTRvObject;

    void Write(CString& out) const override;
};
