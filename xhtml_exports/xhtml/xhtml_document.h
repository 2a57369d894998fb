// One XHTML file of the XHTML exporter: the whole report, or one page. It keeps the markup of the page in hand and
// the CSS rules of the whole file; Close puts the rules into the head (or a CSS file of their own), the page count
// into the toolbar's script, and has the engine write the toolbar's files beside it.
//
// Calling order: the fragments and rules of the first page, WriteHeader, WritePage; for every further page
// WritePageSeparator, its fragments and rules, WritePage; RemoveLastPageBreak; Close.
#pragma once

#include "platform/archive.h"
#include "xhtml_exports/xhtml/css_rule_store.h"

class CExportTypeXHTML;

/// Whether two paths of the module name the same file: both separators count as one.
bool IsSamePath(CStringView first, CStringView second);

class CXHTMLDocument
{
public:
    /// Nothing is opened until WriteHeader.
    CXHTMLDocument(CExportTypeXHTML& exporter, CString fileName, CString title);
    CXHTMLDocument(const CXHTMLDocument&) = delete;
    CXHTMLDocument& operator=(const CXHTMLDocument&) = delete;

    /// A document that is not closed leaves no file half-written: an earlier file of its name stays as it was.
    virtual ~CXHTMLDocument() = default;

    /// Creates the file and writes the document's start and head; `head` false leaves out everything but the
    /// styles and scripts.
    virtual int WriteHeader(bool head);

    void AddHtml(CStringView fragment);
    void AddCssRule(CStringView selector, CStringView block, bool screen);

    /// The selectors that already carry the block, when a class is not registered for it.
    std::optional<CString> AddCssClass(CStringView selector, CStringView block, bool screen);

    void WritePageSeparator();

    /// `number` -1 stands for the page after the last separator.
    void WritePage(double heightMM, double widthMM, int number);

    /// So that no blank page follows the last one when the file is printed.
    void RemoveLastPageBreak();

    /// Finishes the file. Throws CFileException when it cannot be completed.
    void Close(bool closingTags);

    /// The rules as they belong in a style sheet.
    CString WriteCss() const;

    const CString& GetFileName() const { return m_sFileName; }

    /// From the head's writing until Close: before it, nothing is on the disk.
    bool IsOpen() const { return m_archive.has_value(); }
    int GetPageSeparatorCount() const { return m_nPageSeparators; }

protected:
    void Write(CStringView text);
    void WriteHead(bool head);
    bool HasToolbar() const;

    CExportTypeXHTML& m_exporter;

private:
    void WriteStyleSection(bool styling);
    void WriteToolbarScripts();
    void RunPostPass();
    void CopyWithMarkers(CStringView source, CStringView target, CFile::Mode mode, std::int64_t rulesMarker,
                         std::int64_t pageCountMarker);
    void FillMarkers(std::string& text);

    /// What takes the place of the rules marker; rules of a style sheet of their own go there at once.
    std::string TakeRules();
    std::string GetPageCountLine() const;
    void WriteSeparateCss();
    void CollectToolbarFiles();

    /// The file is written here first; it takes the document's name only once finished.
    std::optional<CFileReplacement> m_draft;
    std::optional<CArchive> m_archive;
    std::int64_t m_nWritten = 0;
    std::string m_sHeld;                                       ///< what was written, while the document is small
    bool m_bStreaming = false;                                 ///< once it went to the file
    std::int64_t m_nRulesMarker = -1, m_nPageCountMarker = -1; ///< byte offsets of the markers in the file

    CString m_sTitle, m_sFileName;
    CString m_sCSSFileName;
    std::vector<CString> m_listLines;
    CCssRuleStore m_rules, m_screenRules;
    int m_nPageSeparators = 0;
};
