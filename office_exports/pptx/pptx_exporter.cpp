/*
 * Drives the export assembly through one job number: the begin step opens the job and creates the
 * presentation, each page adds a slide, and the end step saves and delivers the file. In between,
 * objects go out through the Send functions, and tables are built and written by COfficeTable. A
 * value of m_nJob above 0 means that a job is open; a failing step closes it, which makes later
 * pages fail and keeps the end step from saving. A preview runs the same steps without opening a
 * job.
 */
#include "office_exports/pptx/pptx_exporter.h"

#include "office_exports/office_table.h"
#include "platform/page_names.h"

namespace
{
const CExporterProfile kProfile{
    .name = u"PPTX",
    .tracePrefix = u"CExportTypePowerPoint",
    .descriptionText = 2691,
    .icon = 162,
    .filterText = 2692,
    .filterTextWithZIP = 2693,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_SINGLETHREADED},
};

const COfficeProfile kOffice{
    .assemblyName = u"PowerPoint",
    .kindName = u"POWERPOINT",
    .destinationNoteText = 2695,
    .extension = u"pptx",
    .triesTextAsPicture = true,
    .memberSeparator = u"::",
    .table = {.spacersTakeNextBorder = true, .ganttRowsOnGrid = true, .mergesColumns = true},
};

/// Office's black, which a plain 0 would not be: 0 is "no colour" to the assembly's cells.
constexpr COLORREF kCellBlack = 0xFF000000;
} // namespace

void CPowerPointDll::ResolveFunctions()
{
    Resolve(JobOpenPP, "JobOpenPP");
    Resolve(JobClosePP, "JobClosePP");
    Resolve(SavePresentation, "SavePresentation");
    Resolve(CreatePresentation, "CreatePresentation");
    Resolve(AddNewSlide, "AddNewSlide");
    Resolve(PPAddRect, "PPAddRect");
    Resolve(PPAddOval, "PPAddOval");
    Resolve(PPAddLine, "PPAddLine");
    Resolve(PPAddTextArea, "PPAddTextArea");
    Resolve(PPSaveTextArea, "PPSaveTextArea");
    Resolve(PPAddParagraphToTextArea, "PPAddParagraphToTextArea");
    Resolve(PPAddImage, "PPAddImage");
    Resolve(PPAddTable, "PPAddTable");
    Resolve(PPAddRow, "PPAddRow");
    Resolve(PPAddCell, "PPAddCell");
    Resolve(PPAddTextToCell, "PPAddTextToCell");
    Resolve(PPAddDummyToCell, "PPAddDummyToCell");
    Resolve(PPAddImageToCell, "PPAddImageToCell");
    Resolve(PPSetGrid, "PPSetGrid");
    Resolve(PPSetProgressManager, "PPSetProgressManager");
    Resolve(PPSaveTable, "PPSaveTable");
}

CExportTypePowerPoint::CExportTypePowerPoint() : COfficeExporter(kProfile, kOffice), m_loader(GetModuleFolder())
{
    m_options.SetDefaultValues();
    m_verbosity = CVerbositySettings(m_options);
}

CExportTypePowerPoint::~CExportTypePowerPoint()
{
    // This has to happen in this class's destructor: once it has ended, m_loader is gone and a
    // virtual call no longer reaches the CloseAssemblyJob below.
    CloseJob();
}

HRESULT CExportTypePowerPoint::OnOptionsDialog(HWND parent)
{
    CPowerPointDlgOptions dialog(parent);
    return RunOptionsDialog(dialog, u"CExportTypePowerPoint::OnOptionsDialog(%p)");
}

void CExportTypePowerPoint::ReadSettings()
{
    m_nFontScaling = m_options.GetInt(Key::PPTXFontScaling);
    m_nAnimation = m_options.GetInt(Key::PPTXAnimation);
}

void CExportTypePowerPoint::CloseAssemblyJob(int job)
{
    // JobClosePP is null until the loader has filled it, so the call depends on a complete loader.
    if (m_loader.IsComplete())
        m_loader.JobClosePP(job);
}

int CExportTypePowerPoint::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            CloseJob();
            // IDs left from an earlier export would make ContinuesTable take this export's tables
            // for continuations.
            m_tableIds.clear();
            if (!PrepareExport(m_loader, m_bPreview))
                return kStepFailed;
            if (m_bPreview)
                return kStepDone;
            // With "%d" in the name, the presentation is the first page's file.
            m_sOutputFile = InsertPageNumber(GetTargetPath(), 1);
            m_nJob = m_loader.JobOpenPP(m_bDebug ? 1 : 0);
            if (m_nJob < 1)
            {
                // Every failure value becomes 0, so a result of -3, say, leaves the same state as
                // no job.
                m_nJob = 0;
                FailStep(ExportError::CannotOpen, u"No valid job for POWERPOINT export!!!");
                return kStepFailed;
            }
            if (m_loader.CreatePresentation(m_nJob, m_sOutputFile.c_str()) == 0)
            {
                CloseJob();
                FailStep(ExportError::CannotOpen, u"Error create new Presentation File!!!");
                return kStepFailed;
            }
            DebugLog(Trace::Plain, u"Created new Presentation File");
            return kStepDone;
        });
}

int CExportTypePowerPoint::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnBeginPageExporting()",
                   [this]
                   {
                       if (m_bPreview)
                           return kStepDone;
                       // Tested after the preview, which runs without a job and must not fail
                       // here.
                       if (m_nJob <= 0)
                           return kStepFailed;
                       const CPoint size = m_pageInfo.physicalSCM;
                       if (m_loader.AddNewSlide(m_nJob, ClampToInt(size.x), ClampToInt(size.y), m_nAnimation) == 0)
                       {
                           // With the job closed, the pages that follow stop at the test above,
                           // and the recorded error keeps the end step from saving.
                           CloseJob();
                           FailStep(ExportError::CannotOpen, u"Error create new Presentation File!!!");
                           return kStepFailed;
                       }
                       return kStepDone;
                   });
}

int CExportTypePowerPoint::OnEndExporting()
{
    return RunDocumentEndStep(
        [this]
        {
            if (m_bPreview)
                return kStepDone;
            // Stays true when there is no job to save, so no write error is added to one recorded
            // earlier.
            bool saved = true;
            // A presentation that lacks a slide is not saved: an earlier one of its name stays.
            if (m_nJob > 0 && m_nLastError != ExportError::None)
                CloseJob();
            if (m_nJob > 0)
            {
                saved = m_loader.SavePresentation(m_nJob) != 0;
                CloseJob();
            }
            if (!saved)
                DoSetLastError(ExportError::StepFailed, 0, u"The presentation could not be written: " + m_sOutputFile);
            // Catches an error from an earlier step as well as the failed save just recorded, so
            // neither reaches DeliverDocuments.
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            return DeliverDocuments({m_sOutputFile}, m_sOutputFile);
        });
}

void CExportTypePowerPoint::FillCellSide(const CCellSide& side, std::int32_t& type, double& width,
                                         std::int32_t& color) const
{
    // A side with a type, whichever it is, is sent as 0 and one without is sent as 2, so 0 changes
    // its meaning on the way.
    type = side.type != 0 ? 0 : 2;
    // Dividing by 1000.0 keeps the fraction: 35 becomes 0.035, where an integer division would
    // give 0.
    width = FrameWidthToEMU(side.widthScm / 1000.0);
    color = side.color;
}

COLORREF CExportTypePowerPoint::ToCellFillColor(COLORREF color) const
{
    return color == kBlack ? kCellBlack : color;
}

// True once a table with this node's ID has been created in this export: after IDs 7 and 9, a node
// with 9 continues and one with 4 does not. A missing ID counts as -1 here and in CreateTable.
bool CExportTypePowerPoint::ContinuesTable(const CPropertyNode& node) const
{
    return std::ranges::count(m_tableIds, node.GetInt(u"ID", -1)) > 0;
}

std::unique_ptr<COfficeRvObject> CExportTypePowerPoint::CreateTable(const CPropertyNode& node, const CObjectRequest&,
                                                                    bool inCell)
{
    m_tableIds.push_back(node.GetInt(u"ID", -1));
    // A table is written at once, also inside a cell.
    auto table = std::make_unique<COfficeTable>(*this, node, inCell);
    table->Write();
    return table;
}
