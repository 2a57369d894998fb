#pragma once

#include "api/engine_interfaces.h"
#include "engine/drawing/painter.h"
#include "engine/host/report_file.h"

#include <exception>
#include <unordered_map>

/// How the exporter wants a picture.
struct CPictureFormat
{
    int delivery = 0; ///< its answer: the picture code with its flags
    int resolution = 96;
    int bitsPerPixel = 24;
    int quality = 75;
};

/// Serves the pictures of one page. A picture is made when it is fetched; its file lasts as long as the provider.
class CPictureProvider final : public CComObject<IRvXStreamProvider>
{
public:
    /// Without a painter, only objects that name a picture file have a picture, which is served as it stands.
    CPictureProvider(const CReportFile& report, int pageNumber, CPainter* painter = nullptr)
        : m_report(report), m_nPageNumber(pageNumber), m_pPainter(painter)
    {
    }

    /// Adds the "Picture" entries to the description of the page or of one of its objects.
    void Offer(CPropertyTree& page, CPropertyEntry& subject, const CPictureFormat& format);

    HRESULT OpenStream(BSTR token, IStream** stream) override;
    HRESULT GetFileName(BSTR token, BSTR* fileName) override;

    /// An exporter may go on without a picture that could not be made; the export must not.
    void RethrowFailure() const;

private:
    struct COffer
    {
        const CPropertyEntry* subject;
        CPictureFormat format;
        std::optional<CTemporaryFile> file = {};
    };

    template <class Serve>
    HRESULT ServeOffer(BSTR token, Serve serve);
    CByteArray MakePicture(const COffer& offer) const;

    const CReportFile& m_report;
    int m_nPageNumber;
    CPainter* m_pPainter;
    std::unordered_map<CString, COffer> m_mapOffers;
    std::exception_ptr m_pFailure;
};
