/*
 * Serves the pictures of one page in two stages. Offer writes a token into the page's description
 * and remembers the subject and format under it, without making a picture. The exporter later
 * brings the token to OpenStream or GetFileName, and both go through ServeOffer to MakePicture,
 * which reads, paints or converts. A standard exception raised on that way becomes a result code
 * at the interface, and the first one waits in m_pFailure for RethrowFailure. The offers hold
 * pointers to entries of the description, so those entries must stay alive and in place until the
 * last fetch.
 */
#include "engine/host/picture_provider.h"

#include "api/report_objects.h"
#include "engine/drawing/picture_forms.h"
#include "engine/host/picture_forms.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace
{
CString ToText(const CRect& rect)
{
    return Format(u"%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
}
} // namespace

void CPictureProvider::Offer(CPropertyTree& page, CPropertyEntry& subject, const CPictureFormat& format)
{
    const CStringView file = subject.GetText(u"Engine/Picture");
    if (file.empty() && !m_pPainter)
        return;
    // The count before the insertion is the new index, and offers are not removed, so no token
    // repeats: the second offer of page 3 gets "3:1".
    const std::size_t index = m_mapOffers.size();
    const CString token = Format(u"%d:%d", m_nPageNumber, index);
    m_mapOffers.emplace(token, COffer{&subject, format});

    const CRect box = subject.GetRect(u"Type Dependent Properties/PaintRect.SCM").value_or(CRect());
    CPropertyEntry& picture = page.ProvideList(page.ProvideList(subject, kTypeDependentProperties), u"Picture");
    page.SetValue(picture, u"Stream.Token", token);
    page.SetValue(picture, u"Stream.Index", Format(u"%d", index));
    const bool asItStands = !m_pPainter;
    page.SetValue(picture, u"Stream.Type",
                  !asItStands ? GetPictureMimeType(Delivery::PictureOf(format.delivery))
                  : EqualsNoCase(GetFileExtension(file), u".png") ? u"image/png"
                                                                  : u"image/jpeg");
    page.SetValue(picture, u"Resolution", Format(u"%d", format.resolution));
    page.SetValue(picture, u"BitsPerPixel", Format(u"%d", format.bitsPerPixel));
    // Both edges count: the rectangle of a picture of 100 × 50 pixels ends at 99, 49.
    const auto [width, height] = GetPaintedPixels(box.Width(), box.Height(), format.resolution);
    page.SetValue(picture, u"Rect.Pixel", ToText({0, 0, width - 1, height - 1}));
    page.SetValue(picture, u"Rect.SCM", ToText(box));
    // The same size moved to the origin: a box of 100,200,400,300 gives 0,0,300,100.
    page.SetValue(picture, u"OrgSizeSCM", ToText({0, 0, box.Width(), box.Height()}));
}

// Works in one of two ways. Without a painter the named file is the source, and resolution, depth
// and quality play no part. With one, everything passes through an enhanced metafile, which
// ConvertMetafile turns into the wanted form.
CByteArray CPictureProvider::MakePicture(const COffer& offer) const
{
    const CPropertyEntry& subject = *offer.subject;
    const int pictureCode = Delivery::PictureOf(offer.format.delivery);
    if (!m_pPainter)
    {
        CByteArray file = ReadWholeFile(m_report.ResolveFile(subject.GetText(u"Engine/Picture")));
        return pictureCode == Delivery::Bitmap            ? MakePackedBitmap(file)
               : pictureCode == Delivery::WindowsMetafile ? MakeWindowsMetafile(file)
                                                          : file;
    }

    // The page's picture is the metafile that the report gives, or else its objects painted.
    const bool isPage = subject.name == u"Page";
    // Stays empty for an object, which is therefore painted, and its failures name no file.
    const CStringView metafile = isPage ? subject.GetText(u"Engine/Metafile") : CStringView();
    const CByteArray emf = !metafile.empty() ? ReadWholeFile(m_report.ResolveFile(metafile))
                           : isPage          ? PaintOrFail([&] { return m_pPainter->PaintPage(subject); })
                                             : PaintOrFail([&] { return m_pPainter->PaintObject(subject); });
    const CPictureFormat& format = offer.format;
    // A Windows metafile holds the object's bitmap.
    const bool asWindowsMetafile = pictureCode == Delivery::WindowsMetafile;
    // MakeWindowsMetafile takes a picture file, so for that delivery the conversion yields a PNG
    // first, which is wrapped afterwards.
    const CPictureForm form{.pictureCode = asWindowsMetafile ? Delivery::PNG : pictureCode,
                            .resolution = format.resolution,
                            .bitsPerPixel = format.bitsPerPixel,
                            .quality = format.quality,
                            .transparent = (format.delivery & Delivery::Transparent) != 0};
    CByteArray picture = PaintOrFail([&] { return ConvertMetafile(emf, form); }, metafile);
    return asWindowsMetafile ? MakeWindowsMetafile(picture) : picture;
}

// Needs no return after the catch, because Fail does not return. Exceptions other than CException
// pass through unchanged, up to ServeOffer.
template <class Paint>
CByteArray CPictureProvider::PaintOrFail(Paint paint, CStringView metafile) const
{
    try
    {
        return paint();
    }
    catch (const CException& failure)
    {
        // What is wrong with the report names the report, the page and the file.
        m_report.Fail(metafile.empty() ? GetErrorMessage(failure)
                                       : Format(u"The file \"%s\": %s", metafile, GetErrorMessage(failure)));
    }
}

// An unknown token is answered with E_INVALIDARG and not recorded, so RethrowFailure stays silent
// about it.
template <class Serve>
HRESULT CPictureProvider::ServeOffer(BSTR token, Serve serve)
{
    try
    {
        const auto offer = m_mapOffers.find(CString(ViewOfBstr(token)));
        return offer == m_mapOffers.end() ? E_INVALIDARG : serve(offer->second);
    }
    catch (const std::exception&)
    {
        // Later failures do not replace the first one.
        if (!m_pFailure)
            m_pFailure = std::current_exception();
        return E_FAIL;
    }
}

// The result is null before anything can fail and stays so unless a stream was made. Each call
// makes the picture anew, and Detach leaves the stream's reference to the caller.
HRESULT CPictureProvider::OpenStream(BSTR token, IStream** stream)
{
    *stream = nullptr;
    return ServeOffer(token,
                      [&](const COffer& offer)
                      {
                          *stream = MakeCom<CMemoryStream>(MakePicture(offer)).Detach();
                          return S_OK;
                      });
}

HRESULT CPictureProvider::GetFileName(BSTR token, BSTR* fileName)
{
    return ServeOffer(token,
                      [&](COffer& offer)
                      {
                          // The picture is made for the first call only; later calls with the
                          // token get the same file.
                          if (!offer.file)
                          {
                              CTemporaryFile file(CreateUniqueFile(GetTempDirectory(), u"tmp"));
                              if (file.GetPath().empty())
                                  throw CFileException(GetLastSystemError(), GetTempDirectory());
                              WriteWholeFile(file.GetPath(), {MakePicture(offer)});
                              // Stored only after the writing succeeded: after a failure the offer
                              // still has no file, and another call starts afresh.
                              offer.file = std::move(file);
                          }
                          return SysReAllocString(fileName, offer.file->GetPath());
                      });
}

// Does nothing when no failure was recorded. The failure is kept, so a second call throws it
// again.
void CPictureProvider::RethrowFailure() const
{
    if (m_pFailure)
        std::rethrow_exception(m_pFailure);
}
