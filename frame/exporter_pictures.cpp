// From the token in an object's description to its picture.
#include "frame/exporter.h"

#include "api/drawing_module.h"

namespace
{
// Takes the object's root node, hence the section name in the path; HandleObjPic reads
// "Picture/Stream.Token" from a node that already stands at that section.
CString GetToken(const CPropertyNode& object)
{
    return object.GetString(u"Type Dependent Properties/Picture/Stream.Token");
}

int GetStreamIndex(const CPropertyNode& properties)
{
    return properties.GetInt(u"Picture/Stream.Index", -1);
}

CComPtr<IStream> OpenStream(IRvXStreamProvider& provider, CStringView token)
{
    CComPtr<IStream> stream;
    return SUCCEEDED(provider.OpenStream(CComBSTR(token).Get(), stream.Receive())) ? stream : nullptr;
}

// Nothing when the call fails, as opposed to an empty name from a call that succeeds;
// WriteObjectPicture treats both alike and turns to the stream.
std::optional<CString> AskFileName(IRvXStreamProvider& provider, CStringView token)
{
    CComBSTR name;
    return SUCCEEDED(provider.GetFileName(CComBSTR(token).Get(), name.InOut())) ? std::optional(name.ToString())
                                                                                : std::nullopt;
}

/// The drawing module's conversion of a picture file: a frame of 2 pixels around what it shows, in the form that
/// the picture code asks for. 0 when the target is written.
std::int32_t ConvertPictureFile(const CString& source, const CString& target, int pictureCode, std::int32_t value)
{
    constexpr std::int32_t kFrameWidth = 2;
    // Every picture code but JPEG converts to PNG, the same split that gives WriteObjectPicture
    // its initial extension.
    const CConvertParameter parameters[] = {
        {ConvertParameter::FrameWidth, kFrameWidth},
        {ConvertParameter::TargetFormat, pictureCode == Delivery::JPEG ? ConvertFormat::JPEG : ConvertFormat::PNG},
        {ConvertParameter::BackgroundColor, value},
    };
    return DrawConvertPicture(source.c_str(), target.c_str(), std::size(parameters), parameters);
}

// The first match wins, so "image/svg+xml" gives "svg"; a type that names none of the three, such
// as "image/gif", gives the fallback.
CStringView GetExtensionOfStreamType(CStringView type, CStringView fallback)
{
    return Contains(type, u"png")    ? u"png"
           : Contains(type, u"jpeg") ? u"jpg"
           : Contains(type, u"svg")  ? u"svg"
                                     : fallback;
}
} // namespace

// Guards the dereference of m_pStreamProvider in GetDrawingStream and GetFileNameFromToken, which
// both call it first.
bool CRvxExporter::HasPictureStream(const CPropertyNode& object) const
{
    return m_pStreamProvider && !GetToken(object).empty();
}

// Null has two causes: no provider or token, which is logged here, and a failed open, which is
// not.
CComPtr<IStream> CRvxExporter::GetDrawingStream(const CPropertyNode& object) const
{
    if (HasPictureStream(object))
        return OpenStream(*m_pStreamProvider, GetToken(object));
    DebugLog(Trace::Plain, u"WRN: CRvxExporter::GetDrawingStream(): empty stream token was passed.");
    return {};
}

std::optional<CString> CRvxExporter::GetFileNameFromToken(const CPropertyNode& object) const
{
    return HasPictureStream(object) ? AskFileName(*m_pStreamProvider, GetToken(object)) : std::nullopt;
}

int CRvxExporter::HandleObjPic(const CPropertyNode& properties, CString& fileName, const CObjectPictureRequest& request)
{
    // An object without a picture index is no failure: fileName keeps whatever the caller put in
    // it.
    if (GetStreamIndex(properties) < 0)
        return kStepDone;
    const CString token = properties.GetString(u"Picture/Stream.Token");
    if (token.empty() || !m_pStreamProvider)
    {
        fileName.clear();
        DebugLog(Trace::Plain, u"CRvxExporter:Error in HandleObjPic with nPicIndex = %d", GetStreamIndex(properties));
        return kStepFailed;
    }
    // One token yields one file: a second object with it gets the stored name, and nothing is
    // written or added to the result files again.
    if (const auto known = m_mapPictureFiles.find(token); known != m_mapPictureFiles.end())
    {
        fileName = known->second;
        return kStepDone;
    }

    try
    {
        const std::optional<CString> name = WriteObjectPicture(properties, token, request);
        if (!name)
            return kStepFailed;
        // An empty name still counts as done, but leaves fileName alone and stores nothing, so the
        // next object with this token tries again.
        if (!name->empty())
        {
            AddResultFile(request.prefix + *name);
            fileName = m_mapPictureFiles[token] = request.shortName ? *name : request.prefix + *name;
        }
        return kStepDone;
    }
    catch (const CException& failure)
    {
        // The caller decides whether the object goes without its picture, or the export fails.
        DebugLog(Trace::Plain, u"CRvxExporter:Exception in HandleObjPic");
        m_sPictureFailure = GetErrorMessage(failure);
        return kStepFailed;
    }
}

int CRvxExporter::HandleObjPicOrReport(const CPropertyNode& properties, CString& fileName,
                                       const CObjectPictureRequest& request)
{
    // HandleObjPic sets the reason but does not clear it; an old one would otherwise be reported
    // for this object.
    m_sPictureFailure.clear();
    const int result = HandleObjPic(properties, fileName, request);
    // A missing token or provider fails without a reason, so it leaves the last error as it was.
    if (result != kStepDone && !m_sPictureFailure.empty())
        DoSetLastError(ExportError::StepFailed, 0, m_sPictureFailure);
    return result;
}

/// Answers the file's name without the prefix, an empty one when the engine has no picture to give, or nothing when
/// the picture could not be converted.
std::optional<CString> CRvxExporter::WriteObjectPicture(const CPropertyNode& properties, const CString& token,
                                                        const CObjectPictureRequest& request)
{
    CStringView extension = request.pictureCode == Delivery::JPEG ? u"jpg" : u"png";
    // Captures the extension by reference, so a later change to it shows in the name. Page counter
    // 3 and index 12 with "png" give "00030012.png".
    const auto makeName = [&] { return Format(u"%04d%04d.%s", m_nPageCounter, GetStreamIndex(properties), extension); };

    if (const CString source = AskFileName(*m_pStreamProvider, token).value_or(CString()); !source.empty())
    {
        if (KeepOriginalPictureType())
            extension = GetExtensionOfStreamType(properties.GetString(u"Picture/Stream.Type"), extension);
        const CString name = makeName();
        if (!request.conversion)
            WriteWholeFile(GetPictureFilePath(request.prefix + name), {ReadWholeFile(source)});
        else if (const std::int32_t result = ConvertPictureFile(source, GetPictureFilePath(request.prefix + name),
                                                                request.pictureCode, *request.conversion);
                 result != 0)
        {
            m_sPictureFailure = Format(u"The picture file %s could not be made from %s (error %d).",
                                       request.prefix + name, source, result);
            return std::nullopt;
        }
        return name;
    }

    const CComPtr<IStream> stream = OpenStream(*m_pStreamProvider, token);
    // A stream that cannot be opened, or whose size exceeds a ULONG, gives an empty name, which
    // HandleObjPic takes as no picture rather than as a failure.
    if (!stream || GetStreamSize(*stream) > std::numeric_limits<ULONG>::max())
        return CString();
    WriteWholeFile(GetPictureFilePath(request.prefix + makeName()), {ReadWholeStream(*stream)});
    return makeName();
}
