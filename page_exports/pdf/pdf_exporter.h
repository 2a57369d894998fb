#pragma once

#include "frame/standard_exporter.h"
#include "page_exports/pdf/pdf_engine_binding.h"
#include "page_exports/pdf/pdf_options.h"

/// Writes the whole report into one PDF file through the PDF engine module, a page per page picture.
class CExportTypePDF final : public CStandardExporter
{
public:
    CExportTypePDF();
    ~CExportTypePDF() override;

    CRvExportOptions& Options() override { return m_options; }

    /// Passes an option to the job while there is one; a refusal is traced.
    void HandToJob(CStringView key, CStringView value);

    /// Runs the external converter that embeds the invoice into the finished file, when one is named.
    /// 1 on success, 0 on failure.
    virtual int UseZUGFeRD(const CRvExportOptions& options, const CString& outputName);

    /// Signs the finished file in place with the chosen signature product; 1 signed or nothing to sign.
    std::int32_t SignResult(CRvExportOptions& options, CString& fileName) override;

private:
    static constexpr std::int32_t kNoJob = -1;

    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnOptionsDialog(HWND parent) override;
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void ForceZUGFeRDPDFA();
    /// Why the options cannot make a document: PDF/A with encryption, or an invoice that is not there.
    std::optional<CString> FindContradiction() const;
    int OpenDocument();
    int AddPage(const CPropertyNode& page, IStream& stream);
    bool FinishDocument();
    void FreeJob();
    bool IsZUGFeRDAsked() const;

    CPDFExportOptions m_options{*this};
    std::unique_ptr<CPDFEngineDLL> m_pEngine;
    std::int32_t m_nJob = kNoJob;
    bool m_bDocumentOpen = false;
    CString m_sOutputFile; ///< opened, listed and delivered alike
};
