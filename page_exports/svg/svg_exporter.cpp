/*
 * Turns each page's metafile into an SVG file of its own. The begin step settles the destination,
 * each page step converts one metafile into a staged file and adds it to the results, and the end
 * step delivers them. The page counter supplies the file names. A failed page sets the last error,
 * which keeps the end step from delivering anything.
 */
#include "page_exports/svg/svg_exporter.h"

#include "api/metafile_comments.h"
#include "components/metafile/emf_format.h"
#include "frame/metafile_holder.h"
#include "frame/string_helpers.h"

namespace
{
const CExporterProfile kProfile{
    .name = u"SVG",
    .tracePrefix = u"SVG",
    .descriptionText = 2684,
    .icon = 163,
    .filterText = 2685,
    .filterTextWithZIP = 2687,
};

constexpr CDestinationRules kDestination{.extension = u"svg"};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};

// Only these keys are stored; the verbosity and destination settings made in SetOwnDefaults are
// not among them.
const CKeyList kSavedKeys{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality};

const CStreamLayout kLayout{
    .versions = {{u"***vornik SVG-Export-Options V1.0***", kSavedKeys, kSavedKeys}},
};
} // namespace

CSVGExportOptions::CSVGExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CSVGExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(300);
    SetVerbosityDefaults();
    // Must follow SetVerbosityDefaults, so that this value is the one that stays.
    SetOption(Key::VerbosityRTF, u"2");
    SetDestinationDefaults(u"export.svg");
}

CExportTypeSVG::CExportTypeSVG() : CStandardExporter(kProfile)
{
    // SetOwnDefaults is virtual and would not be reached from the constructor of the options' base
    // class. Here the member is complete and the override runs.
    m_options.SetDefaultValues();
}

// The first page is named with number 1 whatever the counter says, so the end step can ask for
// that name again after the counter has moved on.
CString CExportTypeSVG::GetPageFileName(bool isFirstPage) const
{
    return GetPagePictureName(m_options.GetOption(Key::File), isFirstPage ? 1 : m_nPageCounter, u".svg");
}

int CExportTypeSVG::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype,
                          [request]
                          {
                              switch (Request::TypeOf(request))
                              {
                              case ObjectType::Drawing:
                                  return Delivery::Bitmap | Delivery::Embedded;
                              case ObjectType::Page:
                                  return Delivery::EnhancedMetafile;
                              default:
                                  return Delivery::None;
                              }
                          });
}

int CExportTypeSVG::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            if (!ChooseDestination(kDestination))
                return kStepFailed;
            ReadPictureSettings();
            DebugLog(Trace::Plain, u"file=%s", GetTargetPath());
            return kStepDone;
        });
}

// The trace gets the technical line; the last error gets the other text if there is one, else the
// same line. The return value lets a step pass the failure straight on, while ConvertPage drops it
// with the comma operator and returns false.
int CExportTypeSVG::FailPage(CStringView trace, std::optional<CStringView> text)
{
    DebugLog(Trace::Plain, u"%s", trace);
    DoSetLastError(ExportError::StepFailed, 0, text.value_or(trace));
    return kStepFailed;
}

int CExportTypeSVG::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting(...)",
                   [&]
                   {
                       if (!m_bExportStarted)
                           return kStepFailed;
                       const CComPtr<IStream> stream = GetDrawingStream(page);
                       if (!stream)
                           return FailPage(u"CExportTypeSVG::Error: the page's picture is missing");
                       // The converter keeps only a view of these bytes, so the array has to live
                       // until ConvertPage returns.
                       const CByteArray emf = ReadWholeStream(*stream);
                       const CString path = m_options.GetOption(Key::Path) + GetPageFileName(m_nPageCounter == 1);
                       if (!ConvertPage(emf, path))
                           return kStepFailed;
                       // Reached only after a whole conversion, so a failed page is not among the
                       // result files.
                       AddResultFile(path);
                       return kStepDone;
                   });
}

bool CExportTypeSVG::ConvertPage(CByteView emf, const CString& path)
{
    CSvgConverter converter;
    if (!converter.Open(emf))
        return FailPage(u"CExportTypeSVG::Error: EMF could not be opened\n",
                        DescribePageMetafileFailure(m_nCurrentPage, converter.GetLastErrorMessage())),
               false;
    // Has to be set before Convert, which hands the handler to the player.
    converter.SetRecordHandler(&CExportTypeSVG::RecordHandler);
    std::optional<CFile> file;
    try
    {
        // A page takes the place of an earlier file of its name only once every page is written whole.
        file.emplace(StagePageFile(path), CFile::Mode::Create);
    }
    catch (const CException& failure)
    {
        return FailPage(Format(u"CExportTypeSVG::Error: EMF could not be opened -> %s\n", GetErrorMessage(failure))),
               false;
    }
    bool converted = converter.Convert(*file);
    try
    {
        // Closing belongs to the conversion: the last bytes may be written only now, and a failure
        // here makes the page a failed one.
        if (converted)
            file->Close();
    }
    catch (const CException&)
    {
        converted = false;
    }
    if (converted)
        return true;
    // A page that failed leaves no file that could pass for it, and an earlier file of its name as it was.
    file.reset();
    return FailPage(
               Format(u"CExportTypeSVG::Error: EMF could not be converted-> %s\n", converter.GetLastErrorMessage()),
               DescribePageMetafileFailure(m_nCurrentPage, converter.GetLastErrorMessage())),
           false;
}

// Asks the engine for the records behind one of its comments and returns them as a copy. An empty
// result means that the comment is not the engine's, is incomplete, or could not be resolved.
std::optional<CByteArray> CExportTypeSVG::RecordHandler(const CEmfRecord& comment)
{
    // Offsets from the start of the record: its type and size take 4 bytes each, the length of the
    // comment's data follows at 8, and the data begins at 12.
    constexpr std::size_t kDataSizeOffset = 8, kDataOffset = 12;
    const std::uint32_t dataSize = comment.U32(kDataSizeOffset);
    const CByteView data = comment.Span(kDataOffset, dataSize);
    if (!IsCompleteEngineComment(data))
        return std::nullopt;
    HGLOBAL records = nullptr;
    if (OutResolveComment(data.data(), &records, kResolveToRecords) < 0 || !records)
        return std::nullopt;
    const std::uint8_t* bytes = GlobalLock(records);
    // The bytes are copied while the block is locked, because the pointer does not hold after
    // unlocking. The block is this method's to free.
    CByteArray copy(bytes, bytes + GlobalSize(records));
    GlobalUnlock(records);
    GlobalFree(records);
    return copy;
}

int CExportTypeSVG::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()", [] { return kStepDone; });
}

int CExportTypeSVG::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            // The first page's file is the one to open, also when "Export.File" is empty and it has a name of its own.
            return Deliver(kDelivery, m_options.GetOption(Key::Path) + GetPageFileName(true));
        });
}
