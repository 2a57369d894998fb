#include "engine/host/picture_provider.h"

#include "api/report_objects.h"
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
    // A page stands as its metafile, where the report gives one.
    CStringView file = subject.GetText(u"Engine/Picture");
    if (file.empty())
        file = subject.GetText(u"Engine/Metafile");
    if (file.empty())
        return;
    const std::size_t index = m_mapOffers.size();
    const CString token = Format(u"%d:%d", m_nPageNumber, index);
    m_mapOffers.emplace(token, COffer{&subject, format});

    const CRect box = subject.GetRect(u"Type Dependent Properties/PaintRect.SCM").value_or(CRect());
    const auto toPixels = [&](std::int64_t length) { return MulDiv(length, format.resolution, kScmPerInch); };
    CPropertyEntry& picture = page.ProvideList(page.ProvideList(subject, kTypeDependentProperties), u"Picture");
    page.SetValue(picture, u"Stream.Token", token);
    page.SetValue(picture, u"Stream.Index", Format(u"%d", index));
    const CString extension = GetFileExtension(file);
    page.SetValue(picture, u"Stream.Type",
                  EqualsNoCase(extension, u".png")   ? u"image/png"
                  : EqualsNoCase(extension, u".emf") ? u"image/x-emf"
                                                     : u"image/jpeg");
    page.SetValue(picture, u"Resolution", Format(u"%d", format.resolution));
    page.SetValue(picture, u"BitsPerPixel", Format(u"%d", format.bitsPerPixel));
    page.SetValue(picture, u"Rect.Pixel", ToText({0, 0, toPixels(box.Width()), toPixels(box.Height())}));
    page.SetValue(picture, u"Rect.SCM", ToText(box));
    page.SetValue(picture, u"OrgSizeSCM", ToText({0, 0, box.Width(), box.Height()}));
}

CByteArray CPictureProvider::MakePicture(const COffer& offer) const
{
    const CStringView picture = offer.subject->GetText(u"Engine/Picture");
    return ReadWholeFile(m_report.ResolveFile(picture.empty() ? offer.subject->GetText(u"Engine/Metafile") : picture));
}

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
        if (!m_pFailure)
            m_pFailure = std::current_exception();
        return E_FAIL;
    }
}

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
                          if (!offer.file)
                          {
                              CTemporaryFile file(CreateUniqueFile(GetTempDirectory(), u"tmp"));
                              if (file.GetPath().empty())
                                  throw CFileException(GetLastSystemError(), GetTempDirectory());
                              WriteWholeFile(file.GetPath(), {MakePicture(offer)});
                              offer.file = std::move(file);
                          }
                          return SysReAllocString(fileName, offer.file->GetPath());
                      });
}

void CPictureProvider::RethrowFailure() const
{
    if (m_pFailure)
        std::rethrow_exception(m_pFailure);
}
