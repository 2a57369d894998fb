#include "page_exports/picture/picture_exporter.h"

#include "api/utility_module.h"
#include "components/metafile/emf_reader.h"
#include "frame/metafile_holder.h"
#include "frame/picture_files.h"
#include "frame/signing/signer.h"
#include "frame/string_helpers.h"
#include "platform/files.h"
#include "platform/little_endian.h"

#include <cmath>

namespace
{
constexpr int kFirstNoteText = 2460, kSecondNoteText = 2461;
constexpr CStringView kMissingPicture = u"The page's picture is missing.";

/// What each kind shows of itself. The filter texts are chosen by "Picture.Type", the rest by the kind.
struct CKindProfile
{
    CStringView name;
    int descriptionText, icon, extensionText, filterText, filterTextWithZIP;
};

const CKindProfile kKinds[] = {
    {u"PICTURE", 0, 0, 0, 0, 0},
    {u"PICTURE_BMP", 2402, 113, 2420, 2440, 2462},
    {u"PICTURE_JPEG", 2403, 112, 2421, 2441, 2463},
    {u"PICTURE_EMF", 2404, 103, 2422, 2442, 2464},
    {u"PICTURE_TIFF", 2405, 165, 2423, 2443, 2465},
    {u"PICTURE_MULTITIFF", 2406, 166, 2423, 2443, 2465},
    {u"PICTURE_PNG", 2407, 111, 2424, 2444, 2466},
};

const CKindProfile& GetKind(int kind)
{
    return kind >= PictureKind::BMP && kind <= PictureKind::PNG ? kKinds[kind] : kKinds[0];
}

const CExporterProfile& GetProfile(int kind)
{
    static const std::vector<CExporterProfile> profiles = []
    {
        std::vector<CExporterProfile> all;
        for (const CKindProfile& each : kKinds)
            all.push_back({.name = each.name,
                           .tracePrefix = u"PIC",
                           .descriptionText = each.descriptionText,
                           .icon = each.icon,
                           .filterText = each.filterText,
                           .filterTextWithZIP = each.filterTextWithZIP,
                           .tracesParameters = false});
        return all;
    }();
    return profiles[&GetKind(kind) - kKinds];
}

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};

/// The resolution in dots per inch that a packed bitmap's header gives, or none.
std::optional<std::uint64_t> GetBitmapResolution(CByteView picture)
{
    constexpr std::size_t kInfoHeaderSize = 40, kPixelsPerMetreAt = 24;
    constexpr double kMetresPerInch = 0.0254;
    if (picture.size() < kInfoHeaderSize || ReadLittleEndian<std::uint32_t>(picture, 0) < kInfoHeaderSize)
        return std::nullopt;
    const auto pixelsPerMetre = ReadLittleEndian<std::int32_t>(picture, kPixelsPerMetreAt);
    if (pixelsPerMetre <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(std::max(1L, std::lround(pixelsPerMetre * kMetresPerInch)));
}

int CompressionFromOption(const CRvExportOptions& options)
{
    const CString name = options.GetOption(Key::TIFFCompressionType);
    if (const std::optional<int> code = TiffCompression::FromName(name))
        return *code;
    UtilWarning(Format(u"WRN: Illegal TIFF Compression Type %s, defaulting to 'None'", name).c_str());
    return TiffCompression::None;
}
} // namespace

CExportTypePIC::CExportTypePIC(int kind) : CStandardExporter(GetProfile(kind)), m_nPictureKind(kind)
{
    m_options.SetDefaultValues();
    m_options.SetOption(Key::File, GetPageFileName(true));
    ReadPictureType();
}

CExportTypePIC::~CExportTypePIC()
{
    DrawTiffDiscard(std::exchange(m_hTiff, nullptr));
}

CString CExportTypePIC::OnGetName() const
{
    return CString(GetKind(m_nPictureKind).name);
}

CString CExportTypePIC::OnGetDescription() const
{
    const int text = GetKind(m_nPictureKind).descriptionText;
    return text ? LoadResourceText(text) : CString();
}

HICON CExportTypePIC::OnGetIcon()
{
    return GetKind(m_nPictureKind).icon ? CStandardExporter::OnGetIcon() : nullptr;
}

CString CExportTypePIC::OnGetFileFilter() const
{
    const CKindProfile& type = GetKind(m_nPictureType);
    const int text = m_options.IsExactly(Key::SaveAsZIPAvailable, u"1") ? type.filterTextWithZIP : type.filterText;
    return text ? LoadResourceText(text) : CString();
}

bool CExportTypePIC::SupportsConfigDialog() const
{
    return m_nPictureKind >= PictureKind::BMP && m_nPictureKind <= PictureKind::PNG;
}

std::int32_t CExportTypePIC::SignResult(CRvExportOptions& options, CString& fileName)
{
    return SignExportResult(*this, GetPictureSigningRules(), options, fileName) ? 1 : 0;
}

CString CExportTypePIC::GetDefaultExtension() const
{
    const int text = GetKind(m_nPictureKind).extensionText;
    return text ? LoadResourceText(text) : CString();
}

CString CExportTypePIC::GetPageFileName(bool isFirstPage) const
{
    return GetPagePictureName(m_options.GetOption(Key::File), isFirstPage ? 1 : m_nPageCounter, GetDefaultExtension());
}

void CExportTypePIC::ReadPictureType()
{
    m_nPictureType = m_options.GetInt(Key::PictureType);
}

HRESULT CExportTypePIC::OnGetOptionString(CStringView key, CString& value)
{
    DebugLog(Trace::Plain, u"OnGetOptionString(,%s)", key);
    return CStandardExporter::OnGetOptionString(key, value);
}

int CExportTypePIC::OnGetVerbosity(int request, CStringView)
{
    if (Request::TypeOf(request) != ObjectType::Page)
        return Delivery::None;
    switch (m_nPictureType)
    {
    case PictureKind::BMP:
    case PictureKind::MultiTIFF:
        return Delivery::Bitmap;
    case PictureKind::JPEG:
        return IsCropping() ? Delivery::PNG : Delivery::JPEG;
    case PictureKind::EMF:
        return Delivery::EnhancedMetafile;
    case PictureKind::TIFF:
        return IsCropping() ? Delivery::PNG : Delivery::Bitmap;
    case PictureKind::PNG:
        return Delivery::PNG;
    default:
        return Delivery::None;
    }
}

HRESULT CExportTypePIC::OnOptionsDialog(HWND parent)
{
    if (IsTIFF())
    {
        CPICTiffDlgOptions dialog(m_nPictureKind, this, parent);
        return RunOptionsDialog(dialog);
    }
    if (m_nPictureKind == PictureKind::EMF)
    {
        CPICEmfDlgOptions dialog(parent);
        return RunOptionsDialog(dialog);
    }
    CPICDlgOptions dialog(m_nPictureKind, parent);
    return RunOptionsDialog(dialog);
}

int CExportTypePIC::OnBeginExporting()
{
    DrawTiffDiscard(std::exchange(m_hTiff, nullptr));
    // A picture that goes into a ZIP archive is named with the kind's extension, without its dot.
    const CString extension = GetDefaultExtension();
    const CDestinationRules rules{.firstNoteText = kFirstNoteText,
                                  .secondNoteText = m_nPictureKind == PictureKind::MultiTIFF ? 0 : kSecondNoteText,
                                  .extension = CStringView(extension).substr(extension.starts_with(u'.') ? 1 : 0),
                                  .offersSigning = true};
    return RunBeginStep(
        [&]
        {
            if (!ChooseDestination(rules))
                return kStepFailed;
            ReadPictureType();
            ReadPictureSettings();
            ClearLastSystemError();
            if (IsTIFF() && !(m_hTiff = CreateTiffWriter()))
            {
                // Only the multi-page file is made at the start: its folder may be closed, its disk full.
                return m_nPictureKind == PictureKind::MultiTIFF
                           ? FailToWrite(u"Couldn't create TIFF", GetResultFileName())
                           : Fail(u"Couldn't create TIFF");
            }
            return kStepDone;
        });
}

CString CExportTypePIC::GetResultFileName() const
{
    // Without a name of its own, the one file is named as a first page would be.
    const CString file = m_options.GetOption(Key::File);
    return m_options.GetOption(Key::Path) + (file.empty() ? GetPageFileName(true) : file);
}

HDRAWTIFF CExportTypePIC::CreateTiffWriter() const
{
    return m_nPictureKind == PictureKind::MultiTIFF ? DrawTiffCreateFile(GetResultFileName().c_str())
                                                    : DrawTiffCreate();
}

int CExportTypePIC::Fail(CStringView text)
{
    DoSetLastError(ExportError::StepFailed, 0, text);
    return kStepFailed;
}

int CExportTypePIC::FailToWrite(CStringView text, const CString& target, int code)
{
    const int reason = GetLastSystemError();
    if (reason == 0)
        DoSetLastError(code, 0, text);
    else
    {
        const CString failure = GetFileErrorMessage(reason, target);
        const CStringView lead = text.substr(0, text.ends_with(u'.') ? text.size() - 1 : text.size());
        DoSetLastError(code, 0, lead.empty() ? failure : Concat({lead, u": ", failure}));
    }
    return kStepFailed;
}

int CExportTypePIC::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting(...)",
                   [&]
                   {
                       if (!m_bExportStarted)
                           return kStepFailed;
                       const CString target = m_options.GetOption(Key::Path) + GetPageFileName(m_nPageCounter == 1);
                       CComPtr<IStream> stream;
                       if (IsTIFF() || m_nPictureType == PictureKind::BMP)
                       {
                           stream = GetDrawingStream(page);
                           if (!stream)
                               return Fail(kMissingPicture);
                       }
                       if (IsTIFF())
                           return AppendTiffPage(page, *stream, target);
                       return WritePicture(page, stream.Get(), target);
                   });
}

int CExportTypePIC::WritePicture(const CPropertyNode& page, IStream* stream, const CString& target)
{
    if (stream)
        return WriteBitmap(*stream, target);
    if (IsCropping())
    {
        // A bitmap is never cropped.
        switch (m_nPictureKind)
        {
        case PictureKind::JPEG:
            return ConvertPicture(page, target, ConvertFormat::JPEG);
        case PictureKind::EMF:
            return ConvertPicture(page, target, ConvertFormat::EMF);
        case PictureKind::PNG:
            return ConvertPicture(page, target, ConvertFormat::PNG);
        default:
            return kStepDone;
        }
    }
    const std::optional<CString> source = GetFileNameFromToken(page);
    if (!source || source->empty())
        return Fail(kMissingPicture);
    // A metafile is copied as it stands, so its records are read first: a damaged one must not pass for the page.
    if (m_nPictureKind == PictureKind::EMF)
    {
        if (const std::optional<CString> damage = FindPageDamage(page))
            return Fail(*damage);
    }
    ClearLastSystemError();
    if (!CopyFile(*source, StagePageFile(target)))
        return FailToWrite({}, target, ExportError::CannotOpen);
    AddResultFile(target);
    return kStepDone;
}

std::optional<CString> CExportTypePIC::FindPageDamage(const CPropertyNode& page) const
{
    const std::optional<CString> source = GetFileNameFromToken(page);
    if (!source || source->empty())
        return std::nullopt;
    const CByteArray picture = ReadWholeFile(*source);
    return HasEmfSignature(picture) ? FindPageMetafileDamage(m_nCurrentPage, picture) : std::nullopt;
}

int CExportTypePIC::WriteBitmap(IStream& stream, const CString& target)
{
    DebugLog(Trace::Plain, u"file=%s", target);
    WritePictureFile(stream, StagePageFile(target));
    AddResultFile(target);
    return kStepDone;
}

bool CExportTypePIC::ConvertPageFile(const CPropertyNode& page, const CString& file, int targetFormat) const
{
    const std::optional<CString> source = GetFileNameFromToken(page);
    if (!source || source->empty())
        return false;
    const CString compression = m_options.GetOption(Key::TIFFCompressionType);
    std::vector<CConvertParameter> parameters{
        {ConvertParameter::FrameWidth, m_options.GetInt(Key::CropFrameWidth)},
        {ConvertParameter::TargetFormat, targetFormat},
        {ConvertParameter::Resolution, m_nResolution},
        {ConvertParameter::Quality, m_nJPEGQuality},
    };
    if (targetFormat == ConvertFormat::TIFF)
        parameters.push_back({ConvertParameter::TiffCompression, 0, compression.c_str()});
    parameters.push_back({ConvertParameter::BitsPerPixel, m_nBitsPerPixel});
    return DrawConvertPicture(source->c_str(), file.c_str(), static_cast<std::uint32_t>(parameters.size()),
                              parameters.data()) == 0;
}

int CExportTypePIC::ConvertPicture(const CPropertyNode& page, const CString& target, int targetFormat)
{
    ClearLastSystemError();
    if (!ConvertPageFile(page, StagePageFile(target), targetFormat))
    {
        if (const std::optional<CString> damage = FindPageDamage(page))
            return Fail(*damage);
        return FailToWrite(u"The page's picture could not be converted.", target);
    }
    AddResultFile(target);
    return kStepDone;
}

int CExportTypePIC::AppendTiffPage(const CPropertyNode& page, IStream& stream, const CString& target)
{
    const CByteArray picture = ReadWholeStream(stream);
    const int quality = m_options.GetInt(Key::TIFFCompressionQuality);
    // Without a resolution that it can use, the engine makes the picture at one of its own, which the bitmap tells.
    const std::uint64_t resolution =
        m_nResolution >= 1 ? static_cast<std::uint64_t>(m_nResolution) : GetBitmapResolution(picture).value_or(1);
    const CTiffTag tags[] = {{282, resolution}, {283, resolution}, {296, 2}};
    ClearLastSystemError();
    m_hTiff =
        DrawTiffAppendPage(m_hTiff, picture.data(), picture.size(), CompressionFromOption(m_options), quality, 3, tags);
    // A multi-page file takes each page as it comes, so a full disk shows here.
    if (!m_hTiff && m_nPictureKind == PictureKind::MultiTIFF)
        return FailToWrite(u"Couldn't append TIFF", GetResultFileName());
    if (!m_hTiff)
        return Fail(u"Couldn't append TIFF");
    if (m_nPictureKind == PictureKind::MultiTIFF)
        return kStepDone;

    ClearLastSystemError();
    if (!IsCropping())
    {
        const bool saved = DrawTiffSave(std::exchange(m_hTiff, nullptr), StagePageFile(target).c_str()) != 0;
        if (!saved)
            return FailToWrite(u"Couldn't create TIFF", target);
    }
    else
    {
        DrawTiffDiscard(std::exchange(m_hTiff, nullptr));
        if (!ConvertPageFile(page, StagePageFile(target), ConvertFormat::TIFF))
            return FailToWrite(u"Couldn't create TIFF", target);
    }
    AddResultFile(target);
    m_hTiff = DrawTiffCreate();
    return kStepDone;
}

int CExportTypePIC::FinishMultiPageTiff(CString& fullName)
{
    // After a failed page the pages so far are no result: nothing is written that could pass for one.
    if (m_nLastError != ExportError::None)
    {
        DrawTiffDiscard(std::exchange(m_hTiff, nullptr));
        return kStepFailed;
    }
    ClearLastSystemError();
    const bool saved = !m_hTiff || DrawTiffSave(std::exchange(m_hTiff, nullptr), fullName.c_str()) != 0;
    if (!saved)
        return FailToWrite(u"Couldn't create TIFF", fullName);
    if (!SignIfAsked(fullName))
        return kStepFailed;
    AddResultFile(fullName);
    return kStepDone;
}

int CExportTypePIC::OnEndExporting()
{
    CString fullName = GetResultFileName();
    int tiffResult = kStepDone;
    if (m_nPictureKind == PictureKind::TIFF)
        DrawTiffDiscard(std::exchange(m_hTiff, nullptr));
    else if (m_nPictureKind == PictureKind::MultiTIFF)
        tiffResult = CatchFailures([&] { return FinishMultiPageTiff(fullName); });
    return RunEndStep(
        [&]
        {
            if (tiffResult != kStepDone || m_nLastError != ExportError::None)
                return kStepFailed;
            return Deliver(kDelivery, fullName);
        });
}
