/*
 * Runs the export of a report into a workbook, from choosing the destination to delivering the
 * saved file. The begin step settles the name and format and creates the book and its document;
 * during the pages, objects only add edges and items to that document. WriteSheet turns them into
 * cells, at the end of each page when every page has its own sheet, or just before saving when all
 * pages share one. m_bStarted ties the steps together: it is set last when the book is ready, the
 * page steps do nothing without it, and the end step clears it.
 */
#include "data_exports/spreadsheet/xls_exporter.h"

#include "api/host_interface.h"
#include "data_exports/spreadsheet/xls_objects.h"
#include "frame/dialogs/destination_dialog.h"
#include "frame/objects/wrapper_kind.h"
#include "frame/server/module_state.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
constexpr int kSaveFailedText = 2715;
constexpr int kDestinationNoteText = 2705;

const CExporterProfile kProfile{
    .name = u"XLS",
    .tracePrefix = u"XLS",
    .descriptionText = 2702,
    .icon = 108,
    .filterText = 2703,
    .filterTextWithZIP = 2706,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP},
};

constexpr CDestinationRules kDestination{.firstNoteText = kDestinationNoteText, .extension = u"xls"};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open},
                              /*stopsAfterFailedZIP=*/true};

/// The destination dialog's filter entries: "XLSX", "XLS", "ZIP".
constexpr int kXLSXFilter = 1, kXLSFilter = 2, kZIPFilter = 3;

constexpr int kHostTextCapacity = 10;

/// Targets that ask for no workbook at all.
bool IsNoBookTarget(CStringView extension)
{
    return EqualsNoCase(extension, u".tmp") || EqualsNoCase(extension, u".xtmp");
}

/// The filter entry that the extension stands for; 0 for none.
int FilterOf(CStringView extension)
{
    // The dot belongs to the extension compared here, and case does not matter: ".XLSX" gives 1,
    // ".pdf" gives 0.
    if (EqualsNoCase(extension, u".xlsx"))
        return kXLSXFilter;
    if (EqualsNoCase(extension, u".xls"))
        return kXLSFilter;
    return EqualsNoCase(extension, u".zip") ? kZIPFilter : 0;
}
} // namespace

CExportTypeXLS::CExportTypeXLS() : CStandardExporter(kProfile)
{
    m_options.SetDefaultValues();
    ReadVerbosityOptions();
    DebugLog(Trace::Plain, u"Path to XLS-DLL: %s", GetOwnFolder());
}

CExportTypeXLS::~CExportTypeXLS()
{
    // The document refers to the exporter and its book, so it goes while the other members still
    // exist.
    ReleaseDocument();
}

void CExportTypeXLS::ReleaseDocument()
{
    m_pDocument.reset();
    // The sheet belongs to the book; this pointer is only a view of it and must not outlive the
    // export.
    m_pSheet = nullptr;
}

bool CExportTypeXLS::IsAllPagesOneSheet() const
{
    // Every object asks; during a page the answer is the one read when the page began.
    return m_bStarted ? m_bAllPagesOneSheet : m_options.IsExactly(Key::XLSAllPagesOneSheet, u"1");
}

HRESULT CExportTypeXLS::OnGetOption(int id, std::intptr_t& value)
{
    if (id == RVXEXPORT_OPTION_SUPPRESS_CLIPPING)
    {
        // The answer is the table-data setting that StartBook last read, not the option as it
        // stands now.
        value = m_nOnlyTableData;
        return S_OK;
    }
    return CStandardExporter::OnGetOption(id, value);
}

HRESULT CExportTypeXLS::OnOptionsDialog(HWND parent)
{
    CXLSDlgOptions dialog(parent);
    return RunOptionsDialog(dialog, u"XLS:OnOptionsDialog(%p)");
}

int CExportTypeXLS::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype, [&] { return GetDeliveryCode(request, subtype); });
}

// Settings for table cells come first and overrule those of the object's type: with cells as
// pictures, a text in a cell gets the picture code even if texts are otherwise delivered as text.
int CExportTypeXLS::GetDeliveryCode(int request, CStringView subtype) const
{
    const int picture = m_nPictureCode;
    if (Request::IsInCell(request) && m_verbosity.tableCell == kCellsLeftOut)
        return Delivery::None;
    if (Request::IsInCell(request) && m_verbosity.tableCell == kCellsAsPictures)
        return picture;

    const int type = Request::TypeOf(request);
    const int setting = m_verbosity.GetSetting(type, subtype);
    // Has to come before the switch, because a request can count as a table by its subtype and
    // would otherwise be handled by its type's case.
    if (IsTableRequest(type, subtype))
        return PickDelivery(setting, {Delivery::AsObject});
    switch (type)
    {
    case ObjectType::Text:
    case ObjectType::RTF:
        return PickDelivery(setting, {Delivery::AsText, picture});
    case ObjectType::Rectangle:
    case ObjectType::Line:
        return PickDelivery(setting, {Delivery::AsObject, picture});
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Ellipse:
        return PickDelivery(setting, {picture});
    case ObjectType::Extension:
        // A gauge comes as a transparent PNG whatever picture format the export uses; other
        // extensions follow that format.
        return PickDelivery(setting, {subtype == Subtype::Gauge ? Delivery::Transparent | Delivery::PNG : picture});
    default:
        return Delivery::None;
    }
}

CString CExportTypeXLS::GetPictureFileName(int objectType, const CPropertyNode* object, bool& mustWrite, bool temporary)
{
    const auto makeName = [&]
    {
        return temporary ? m_pictureNames.NextTemporaryName(m_sExportPath)
                         : m_pictureNames.NextNumberedName(GetPictureExtension(m_nPictureCode));
    };
    // Without an object there is nothing to recognise a picture by, so it gets a new name and must
    // be written. With one, the name store decides both, and calls makeName when it needs a new
    // name.
    if (!object)
    {
        mustWrite = true;
        return makeName();
    }
    CPictureName picture = m_pictureNames.GetName(*this, objectType, *object, makeName);
    mustWrite = picture.mustWrite;
    return picture.name;
}

// WritePictureItem finds the picture's cells by looking up these exact edges. If one were not
// added, its index would be -1 and the picture would be left out.
void CExportTypeXLS::QueuePicture(PictureRecord picture)
{
    CXLSDocument& document = GetDocument();
    document.AddColumnEdge(picture.left);
    document.AddColumnEdge(picture.right);
    document.AddRowEdge(picture.top);
    document.AddRowEdge(picture.bottom);
    document.QueueItem(std::move(picture));
}

bool CExportTypeXLS::ReportWritingProgress(int percent) const
{
    // Without a progress sink the writing is never interrupted; a negative answer from the sink
    // asks to stop.
    return !m_pProgress || m_pProgress->SetStepProgress(m_nProgressStep, percent, 0) >= 0;
}

std::unique_ptr<CRvObject> CExportTypeXLS::CreatePicture(const CPropertyNode& node, int type, const CCellContext& cell,
                                                         bool byPictureRect)
{
    bool mustWrite = false;
    CString name = GetPictureFileName(type, &node, mustWrite, true);
    // Neither a name nor anything to write means there is no picture to make, and the caller gets
    // null.
    if (name.empty() && !mustWrite)
        return nullptr;
    // The stream is fetched when the file has still to be written. A drawing gets it in every
    // case.
    CComPtr<IStream> stream = mustWrite || type == ObjectType::Drawing ? GetDrawingStream(node) : nullptr;
    return std::make_unique<CXLSRvDrawing>(*this, node, stream.Get(), std::move(name), cell.inCell, byPictureRect);
}

std::unique_ptr<CRvObject> CExportTypeXLS::CreateRvObject(const CPropertyNode& node, const CCellContext& cell)
{
    DebugLog(Trace::Enter, u"XLS:CreateRvObject()");
    const CObjectRequest request = ReadObjectRequest(*this, node);
    const int type = request.type;
    std::unique_ptr<CRvObject> object;
    // Tables are classified as tables whatever the setting. The resulting kind selects the
    // wrapper; a null result means that nothing is exported for the object.
    switch (ClassifyObject(request, cell.inCell, false, {.pictureCode = m_nPictureCode, .tableAlways = true}))
    {
    case RvWrapperKind::Text:
        // RTF that is delivered as text loses its formatting and goes in as plain text.
        if (type == ObjectType::RTF)
            object = std::make_unique<CXLSRvRTFPlainText>(*this, node, cell.inCell);
        else
            object = std::make_unique<CXLSRvText>(*this, node, cell);
        break;
    case RvWrapperKind::Rectangle:
        object = std::make_unique<CXLSRvRectangle>(*this, node, cell.inCell);
        break;
    case RvWrapperKind::Line:
        object = std::make_unique<CXLSRvLine>(*this, node, cell.inCell);
        break;
    // A sheet has no ellipses of its own.
    case RvWrapperKind::Ellipse:
    case RvWrapperKind::Picture:
        // Only a rectangle takes its place from the picture rectangle here; the PictureByRect kind
        // does so for every type.
        object = CreatePicture(node, type, cell, type == ObjectType::Rectangle);
        break;
    case RvWrapperKind::PictureByRect:
        object = CreatePicture(node, type, cell, true);
        break;
    case RvWrapperKind::Table:
        object = std::make_unique<CXLSRvTable>(*this, node);
        break;
    case RvWrapperKind::Unknown:
        DebugLog(Trace::Plain, u"!unknown verbosity");
        break;
    case RvWrapperKind::RTF:
    case RvWrapperKind::None:
        break;
    }
    DebugLog(Trace::Leave, u"->0x%p", object.get());
    return object;
}

// The returned object is dropped at once, so whatever it adds to the document has to be added
// during its short life. OnLine and OnEllipse work the same way.
void CExportTypeXLS::OnRectangle(const CPropertyNode& object)
{
    if (!IsOnlyTableData() && m_pDocument)
        CreateRvObject(object);
}

void CExportTypeXLS::OnLine(const CPropertyNode& object)
{
    if (IsOnlyTableData() || !m_pDocument)
        return;
    const CPoint start = object.GetPoint(u"Type Dependent Properties/Start");
    const CPoint end = object.GetPoint(u"Type Dependent Properties/End");
    // Cell borders can only show horizontal and vertical lines. A line from (10, 20) to (80, 20)
    // passes because y is equal; one to (80, 25) is slanted and is left out.
    if (start.x == end.x || start.y == end.y)
        CreateRvObject(object);
}

void CExportTypeXLS::OnEllipse(const CPropertyNode& object)
{
    if (IsOnlyTableData() || !m_pDocument)
        return;
    // Also serves the extension objects that OnRVXObject passes on; one without an area is left
    // out.
    if (object.GetRect(u"Type Dependent Properties/PaintRect.SCM").HasArea())
        CreateRvObject(object);
}

void CExportTypeXLS::OnRVXObject(const CPropertyNode& object)
{
    // A crosstab is table data like any table: the sheet of table data keeps it, as the text export's CSV does.
    if (IsOnlyTableData() && object.GetString(u"Subtype") == Subtype::Crosstab)
        OnTable(object);
    else
        OnEllipse(object);
}

int CExportTypeXLS::OnBeginExporting()
{
    const int result = RunBeginStep(
        [this]
        {
            // The document holds a reference to the book and m_pSheet points into it, so both go
            // before the book does.
            ReleaseDocument();
            m_pBook.reset();
            // Stays false on every early return below, and with it the later steps know that there
            // is no book.
            m_bStarted = false;
            m_nPictureCode = m_options.IsJPEGAllowed() ? Delivery::JPEG : Delivery::Bitmap;
            m_pictureNames.Reset();

            const bool skipsDialog = ReadQuietMode();
            CDestination proposal = ProposeDestination();
            m_nFileFormat = m_options.GetInt(Key::XLSFileFormat);
            if (m_nFileFormat == XLSFileFormat::XLS)
            {
                // An XLS book is asked for whatever the name says: the name only loses the "x" of ".xlsx".
                proposal.defaultExtension = u".xls";
                if (proposal.file.ends_with(u'x') || proposal.file.ends_with(u'X'))
                    proposal.file.pop_back();
            }
            const CString extension =
                m_nFileFormat == XLSFileFormat::XLS ? CString(u".xls") : GetFileExtension(proposal.file);
            // This can only happen when the format option is not XLS, since that option fixes the
            // extension to ".xls" above.
            if (IsNoBookTarget(extension))
                return kStepDone;
            // An extension without an entry of its own, such as ".pdf", gives 0 and is raised to
            // 1, so the XLSX entry is proposed.
            proposal.filterIndex = std::max(1, FilterOf(extension));

            int filterIndex = proposal.filterIndex;
            if (!skipsDialog)
            {
                const std::optional<CDestination> choice = AskDestination(kDestination, proposal);
                if (!choice)
                    return kStepFailed;
                StoreDestination(kDestination, *choice);
                filterIndex = choice->filterIndex;
            }
            SettleExportPath();
            m_sOutputFile = GetTargetPath();
            // The extension is read again from the settled path, because the dialog may have
            // changed the name.
            return StartBook(GetFileExtension(m_sOutputFile), !skipsDialog, filterIndex);
        });
    // A target that asks for no workbook succeeds without starting an export: the end step has nothing to do.
    m_bExportStarted = m_bStarted;
    return result;
}

int CExportTypeXLS::StartBook(const CString& extension, bool dialogShown, int filterIndex)
{
    // The format option and the filter entry are compared as plain numbers; when they agree on one
    // of the two workbook formats, that format stands. Otherwise the dialog's entry decides if it
    // was shown, and the file name if not. In both cases only the XLSX entry leads to XLSX: entry
    // 3, or a name ending in ".zip", gives an XLS book.
    if (m_nFileFormat != filterIndex || (m_nFileFormat != XLSFileFormat::XLSX && m_nFileFormat != XLSFileFormat::XLS))
    {
        if (dialogShown)
            m_nFileFormat = filterIndex == kXLSXFilter ? XLSFileFormat::XLSX : XLSFileFormat::XLS;
        else if (IsNoBookTarget(extension))
            return kStepDone;
        else if (const int byName = FilterOf(extension); byName != 0)
            m_nFileFormat = byName == kXLSXFilter ? XLSFileFormat::XLSX : XLSFileFormat::XLS;
        else
        {
            // Nobody asked which kind of workbook: the user hears how to say it.
            DoSetLastError(ExportError::CannotOpen, 0,
                           Format(u"The name %s asks for no kind of workbook: give it the extension .xlsx or .xls, "
                                  u"or choose the file format in the options.",
                                  GetFileNameFromPath(m_sOutputFile)));
            return kStepFailed;
        }
    }
    m_pBook = std::make_unique<CBook>(m_nFileFormat == XLSFileFormat::XLSX ? BookKind::XLSX : BookKind::XLS);
    m_pBook->SetDefaultFont(u"Arial", 11);

    ReadVerbosityOptions();
    ReadPictureSettings();
    m_nFontScaling = m_options.GetInt(Key::XLSFontScaling);
    m_nPrintingZoom = m_options.GetInt(Key::XLSPrintingZoom);
    m_nOnlyTableData = m_options.GetInt(Key::OnlyTableData);
    m_nAutoFit = m_options.GetInt(Key::XLSAutoFit);
    m_nIgnoreLineWrap = m_options.GetInt(Key::XLSIgnoreLinewrap);
    m_nConvertNumeric = m_options.GetInt(Key::XLSConvertNumeric);

    // Each export starts on a fresh sheet: no offset and no page breaks from the export before.
    m_listPageBreaks.clear();
    m_dPageOffsetY = 0;
    m_lineFilter = CLineFilter(m_options.GetOption(Key::XLSIgnoreHeaderFooterLines),
                               m_options.GetOption(Key::XLSIgnoreGroupLines));
    // The next free cell of a data-only sheet; OnBeginPageExporting sets it back for each new
    // sheet.
    m_nDataOnlyRow = m_nDataOnlyColumn = 0;

    // The document's constructor asks the exporter for the book and the table-data setting, so
    // both must be in place by now.
    m_pDocument = std::make_unique<CXLSDocument>(*this, MakeTitle());
    DebugLog(Trace::Plain, u"file=%s", m_sOutputFile);
    // The workbook is saved under its own extension even when the target is an archive:
    // "sales.zip" with an XLS book becomes "sales.xls" here.
    m_sOutputFile = ChangeFileExtension(m_sOutputFile, m_nFileFormat == XLSFileFormat::XLSX ? u"xlsx" : u"xls");
    // Must be set before m_bStarted, since IsAllPagesOneSheet answers from this field as soon as
    // the export counts as started.
    m_bAllPagesOneSheet = m_options.IsExactly(Key::XLSAllPagesOneSheet, u"1");
    m_bStarted = true;
    return kStepDone;
}

CString CExportTypeXLS::MakeTitle() const
{
    CString title = m_options.GetOption(Key::XLSTitle);
    if (!title.empty())
        return title;
    // A description with a backslash is taken for a path and reduced to its file name; any other
    // is used as it is.
    if (m_sDescription.find(u'\\') != CString::npos)
        return GetFileNameFromPath(m_sDescription, false);
    return m_sDescription;
}

CString CExportTypeXLS::MakeSheetName() const
{
    CString pattern = m_options.GetOption(Key::XLSWorksheetName);
    if (pattern.empty())
        pattern = m_pDocument->GetTitle();
    // The name is the user's text, not a format: only its "%d" stands for the page number.
    CString name = pattern;
    ReplaceAll(name, u"%d", Format(u"%d", m_nPageCounter));
    // Done after the page number is in, because the number can make the name too long.
    name = MakeLegalSheetName(name);
    // A name that another sheet has already taken gets a number of its own.
    CString unique = name;
    // Each round tries another number, so with finitely many sheets the loop ends. If "Page 3" is
    // taken, "Page 3 (2)" is tried and then "Page 3 (3)". The name is shortened, not the suffix,
    // so that the result stays within kMaxSheetName.
    for (int number = 2; !IsSheetNameFree(unique); ++number)
    {
        const CString suffix = Format(u" (%d)", number);
        unique = CString(LeadingCharacters(name, kMaxSheetName - suffix.size())) + suffix;
    }
    return unique;
}

// Spreadsheet programs take "Data" and "DATA" for the same sheet name, so case is ignored.
bool CExportTypeXLS::IsSheetNameFree(CStringView name) const
{
    for (std::size_t index = 0; index < m_pBook->GetSheetCount(); ++index)
    {
        if (EqualsNoCase(m_pBook->GetSheet(index)->GetName(), name))
            return false;
    }
    return true;
}

void CExportTypeXLS::AddSheet(const CPropertyNode&)
{
    m_pSheet = m_pBook->AddSheet(MakeSheetName());
    if (!m_pSheet)
        throw CException(u"The workbook does not take another sheet.");
    CPrintSetup& setup = m_pSheet->GetPrintSetup();
    setup.landscape = m_pageInfo.isLandscape;
    setup.zoom = 100;
    setup.printZoom = m_nPrintingZoom;
    setup.paperSize = m_pageInfo.paperFormat;
    setup.marginLeft = setup.marginBottom = setup.marginRight = setup.marginTop = 0.0;
    setup.header.clear();
    setup.footer.clear();
    setup.headerMargin = setup.footerMargin = 0.0;
}

int CExportTypeXLS::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting()",
                   [&]
                   {
                       if (!m_bStarted || !m_pDocument)
                           return kStepDone;
                       m_sConvertNumeric = m_options.GetOption(Key::XLSConvertNumeric);
                       m_bAllPagesOneSheet = m_options.IsExactly(Key::XLSAllPagesOneSheet, u"1");
                       // With one sheet for all pages, only page 1 adds it, and later pages go on
                       // using m_pSheet.
                       if (!IsAllPagesOneSheet() || m_nPageCounter == 1)
                           AddSheet(page);
                       if (!IsAllPagesOneSheet())
                           m_nDataOnlyRow = m_nDataOnlyColumn = 0;
                       return kStepDone;
                   });
}

void CExportTypeXLS::ReadHostSeparators()
{
    if (!m_pHost)
        return;
    // The extra element keeps the text terminated even when the host fills the whole capacity.
    char16_t buffer[kHostTextCapacity + 1] = {};
    if (m_pHost->GetText(m_nJobNumber, HostText::DecimalSeparator, buffer, kHostTextCapacity) >= 0)
        m_sDecimalSeparator = ViewOf(buffer);
    // Otherwise a short second answer could be followed by the rest of the first. If the host
    // fails to answer, the separator keeps its earlier value.
    std::fill(std::begin(buffer), std::end(buffer), u'\0');
    if (m_pHost->GetText(m_nJobNumber, HostText::ThousandsSeparator, buffer, kHostTextCapacity) >= 0)
        m_sThousandsSeparator = ViewOf(buffer);
}

void CExportTypeXLS::ReadGridScaling()
{
    CXLSGrid& grid = m_pDocument->GetGrid();
    grid.m_dWidthPercentage = ToDouble(m_options.GetOption(Key::XLSGridWidth));
    grid.m_dHeightPercentage = ToDouble(m_options.GetOption(Key::XLSGridHeight));
}

// The order is fixed: the percentages go into the widths and heights that Write computes, and
// WriteItems needs the indexes that Write builds from the edges.
bool CExportTypeXLS::WriteSheet()
{
    ReadGridScaling();
    m_pDocument->GetGrid().Write(*m_pSheet, IsOnlyTableData());
    return m_pDocument->WriteItems(*m_pSheet);
}

int CExportTypeXLS::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [&]
                   {
                       if (!m_bStarted || !m_pDocument || !m_pSheet)
                           return kStepDone;
                       ReadHostSeparators();
                       m_nConvertNumeric = m_options.GetInt(Key::XLSConvertNumeric);
                       CXLSGrid& grid = m_pDocument->GetGrid();
                       if (!IsAllPagesOneSheet())
                       {
                           WriteSheet();
                           // The next page gets a sheet of its own, so its edges start afresh;
                           // WriteItems has already emptied the queue.
                           grid.Reset();
                           return kStepDone;
                       }
                       // The next page starts below the lowest edge; the edges are sorted only when written.
                       if (const std::optional<double> lowest = grid.GetLowestRowEdge())
                       {
                           // If the lowest edge so far lies at 280 mm, the next page starts at
                           // 280, and the same value marks the page break.
                           m_dPageOffsetY = *lowest;
                           if (!m_options.IsOn(Key::XLSSuppressPageBreaks))
                               m_listPageBreaks.push_back(m_dPageOffsetY);
                       }
                       return kStepDone;
                   });
}

int CExportTypeXLS::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            // Clearing the flag here makes a repeated call, or one without a started export, end
            // at once with success.
            if (!std::exchange(m_bStarted, false))
                return kStepDone;
            // After an error in an earlier step nothing is saved; the document is only released.
            if (m_nLastError != ExportError::None)
            {
                ReleaseDocument();
                m_pictureNames.Reset();
                return kStepFailed;
            }
            // The document must still exist here, because with all pages on one sheet SaveBook
            // writes its queued items.
            const int result = SaveBook();
            ReleaseDocument();
            m_pictureNames.Reset();
            return result;
        });
}

int CExportTypeXLS::FailToSave(const CException& failure)
{
    // What could not be stored says why; the resource text only says that.
    DoSetLastError(ExportError::StepFailed, 0, LoadResourceText(kSaveFailedText) + u" " + GetErrorMessage(failure));
    return kStepFailed;
}

int CExportTypeXLS::SaveBook()
{
    // Sheets of single pages were written at the end of each page; only a shared sheet is still
    // waiting. m_bStarted is already false, so the answer now comes directly from the option.
    // Without a sheet there is nothing to write, and that counts as success.
    const bool written = !IsAllPagesOneSheet() || !m_pSheet || WriteSheet();
    // A stop asked for through the progress sink also ends here, before any file is created.
    if (m_sOutputFile.empty() || !written)
    {
        DoSetLastError(ExportError::StepFailed, GetLastSystemError(), LoadResourceText(kSaveFailedText));
        return kStepFailed;
    }
    // A workbook has at least one sheet, even for a report without pages.
    if (m_pBook->GetSheetCount() == 0)
        m_pBook->AddSheet(MakeLegalSheetName(m_pDocument ? m_pDocument->GetTitle() : CString()));
    // The file failure is caught first because it is also a CException, and the general handler
    // would otherwise take it and report the temporary name.
    try
    {
        // A workbook that cannot be stored whole leaves an earlier one of that name as it was.
        CFileReplacement replacement(m_sOutputFile);
        // Commit is reached only when Save has returned without an exception.
        m_pBook->Save(replacement.GetPath());
        replacement.Commit();
    }
    catch (const CFileException& failure)
    {
        // The workbook was written beside its name; the user knows it by that name.
        return FailToSave(CFileException(failure.GetSystemError(), m_sOutputFile));
    }
    catch (const CException& failure)
    {
        return FailToSave(failure);
    }
    // The pictures are inside the workbook now.
    for (const CString& file : m_listResultFiles)
        DeleteFile(file);
    m_listResultFiles.assign(1, m_sOutputFile);
    return Deliver(kDelivery, m_sOutputFile);
}
