#pragma once

#include "frame/standard_exporter.h"
#include "page_exports/svg/svg_converter.h"

class CSVGExportOptions final : public CRvExportOptions
{
public:
    explicit CSVGExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

/// Writes each page as an SVG document of its own, converted from the page's metafile.
class CExportTypeSVG final : public CStandardExporter
{
public:
    CExportTypeSVG();

    CRvExportOptions& Options() override { return m_options; }
    bool SupportsConfigDialog() const override { return false; }

    CString GetPageFileName(bool isFirstPage) const;

    /// The records that stand for one of the engine's private comments; nothing for any other comment.
    static std::optional<CByteArray> RecordHandler(const CEmfRecord& comment);

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnOptionsDialog(HWND) override { return E_NOTIMPL; }
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    /// Writes the file, or leaves none behind.
    bool ConvertPage(CByteView emf, const CString& path);
    /// The trace line, and the last error's text when it is to say something else.
    int FailPage(CStringView trace, std::optional<CStringView> text = std::nullopt);

    CSVGExportOptions m_options{*this};
};
