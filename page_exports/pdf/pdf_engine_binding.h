// The PDF engine module, loaded at run time from this module's folder, and the process-wide hold on it.
#pragma once

#include "api/pdf_engine.h"
#include "frame/runtime_module.h"

class CPDFEngineDLL final : public CRuntimeModule
{
public:
    /// The module beside this one.
    CPDFEngineDLL();

    /// Loaded, with every entry point that the exporter calls.
    bool IsUsable() const;

    PdfEntry::CreateJob* m_pCreateJob = nullptr;
    PdfEntry::FreeJob* m_pFreeJob = nullptr;
    PdfEntry::SetOption* m_pSetOption = nullptr;
    PdfEntry::Open* m_pOpen = nullptr;
    PdfEntry::Finish* m_pFinish = nullptr;
    PdfEntry::AddPage* m_pAddPage = nullptr;

    /// Keeps the module in the process for as long as it runs, whatever becomes of the exporters' own loads.
    /// The first call loads it; one that failed is not tried again.
    static void HoldForProcess(const CString& path);

private:
    void ResolveFunctions() override;

    PdfEntry::Unused* m_pUnused[std::size(PdfEntry::kUnused)] = {};
};
