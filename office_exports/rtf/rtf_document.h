#pragma once

#include "office_exports/rtf/rtf_numbering.h"
#include "platform/archive.h"

/// A page's setup, in twips.
struct CRTFSectionFormat
{
    CPoint paper;
    CPoint margin; ///< left and right, top and bottom; at least 1
    bool isLandscape = false;

    /// As the setup of the document, and as a break that starts a section of this setup.
    CString Write() const;
    CString WriteBreak() const;

    bool operator==(const CRTFSectionFormat&) const = default;
};

/// The RTF file of an export. Its font and colour tables stand in front of the pages but are complete only after
/// them, so the pages wait in temporary files until Close. Failures throw CException.
class CRTFDocument
{
public:
    /// Creates the file.
    CRTFDocument(CStringView path, int codePage, CStringView title, CStringView subject);
    CRTFDocument(const CRTFDocument&) = delete;
    CRTFDocument& operator=(const CRTFDocument&) = delete;
    ~CRTFDocument();

    CRTFNumbering& GetNumbering() { return m_numbering; }

    /// Only the first call counts: the first page gives the document its setup.
    void SetPageFormat(const CRTFSectionFormat& format);

    /// An empty text makes no page.
    void AddPage(CStringView text, const CRTFSectionFormat& format);

    void Close();

    const CString& GetFilePath() const { return m_archive.GetFilePath(); }

private:
    struct CPageFile
    {
        CString path;
        CRTFSectionFormat format;
        std::size_t size;
    };

    void Write(CStringView text);
    void WriteInfo();
    void JoinPages();
    void CopyPage(const CPageFile& page);

    CArchive m_archive;
    int m_nCodePage;
    CString m_sTitle, m_sSubject;
    CRTFNumbering m_numbering;
    CRTFSectionFormat m_format;
    std::vector<CPageFile> m_pages;
};
