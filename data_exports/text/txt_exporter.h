#pragma once

#include "data_exports/text/text_device.h"
#include "data_exports/text/txt_document.h"
#include "data_exports/text/txt_options.h"
#include "frame/line_filter.h"
#include "frame/standard_exporter.h"
#include "platform/encoding.h"
#include "platform/files.h"

#include <optional>

/// The two kinds of the text exporter.
enum class TXTKind
{
    TableData, ///< "TXT": the tables as delimited text, unless "Export.OnlyTableData" is "0"
    Layout     ///< "TXT_LAYOUT": the page pictures laid out in characters by the engine's text device
};

/// Writes a report as plain text: its tables as delimited text into one file, or its pages as laid out text.
class CExportTypeTXT final : public CStandardExporter
{
public:
    /// Without a device the layout path fails at the start of an export.
    explicit CExportTypeTXT(int kind, CTextDeviceFactory deviceFactory = {});
    ~CExportTypeTXT() override;

    CRvExportOptions& Options() override { return m_options; }
    std::int32_t SignResult(CRvExportOptions& options, CString& fileName) override;

    /// The wrapper for a page object or a cell's content; none when the object has no text.
    std::unique_ptr<CTXTRvObject> CreateRvObject(const CPropertyNode& node);

    bool IsLayoutMode() const;

    /// ASCII is the printers' code page 437, in the table text as on the text device; ANSI the engine's.
    int GetResultCodePage() const override { return m_encoding == TextEncoding::ASCII ? CP_OEM_US : GetCodePage(); }

    /// Doubles the frame inside the text and turns line breaks into blanks.
    void PrepareCellText(CString& text) const;

    /// A cell with its frame, and the separator before it unless it is the line's first.
    void AppendCell(CString& line, CStringView text, bool isFirst) const;

    CLineFilter& GetLineFilter() { return m_lineFilter; }
    void WriteString(CArchive& archive, CStringView text) const { WriteEncodedString(archive, text, m_encoding); }

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOption(int id, std::intptr_t& value) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void OnTable(const CPropertyNode& object) override { AddObject(object); }
    void OnRTF(const CPropertyNode& object) override { AddObject(object); }
    void OnText(const CPropertyNode& object) override { AddObject(object); }
    void OnRVXObject(const CPropertyNode& object) override { AddObject(object); }

    void AddObject(const CPropertyNode& object);
    int GetDeliveryCode(int request, CStringView subtype) const;
    void ReadVerbosity();
    void ReadTextSettings();
    int PrepareDestination();
    void PrepareLayout(const CString& fileName);
    void OpenDeviceJob();
    void CloseDeviceJob();
    void SetKind(TXTKind kind);

    // The layout path (txt_layout.cpp).

    /// Sets last error -13 when there is none.
    bool HasDeviceJob();
    int ExportLayoutPage(const CPropertyNode& page);
    int RenderLayoutPage(HENHMETAFILE metafile, CString& pageFile);
    /// Whether the pages go into one file, the first page's.
    bool JoinsPages() const;
    int KeepPageFile(const CString& pageFile);
    void JoinPageFile(const CString& pageFile);
    /// Puts the joined file in the place of an earlier one of its name, once every page is in it.
    void CommitJoinedFile();

    CTXTExportOptions m_options{*this};
    TXTKind m_kind;
    CTextDeviceFactory m_deviceFactory;
    std::unique_ptr<CTextDevice> m_pDevice;
    std::unique_ptr<CTXTDocument> m_pDocument;
    std::unique_ptr<CTXTLayouter> m_pLayouter;
    /// The joined pages, which replace an earlier file of the first page's name only when the export succeeds.
    std::optional<CFileReplacement> m_joinedFile;
    int m_nVerbosityText = 0, m_nVerbosityRTF = 0, m_nVerbosityTable = 0;
    TextEncoding m_encoding = TextEncoding::Unicode;
    CString m_sSeparator, m_sFrame;
    bool m_bDoublesFrame = false;
    CLineFilter m_lineFilter;
};
