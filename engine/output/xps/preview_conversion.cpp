// The conversion of the engine's preview file into XPS: each page's metafile played onto XPS pages.
#include "api/preview_file.h"
#include "components/metafile/metafile_player.h"
#include "components/open_xml/package_writer.h"
#include "engine/output/xps/xps_backend.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fstream>

namespace
{

class CPreviewReader
{
public:
    explicit CPreviewReader(CStringView path) : m_file(ToNativePath(path), std::ios::binary | std::ios::ate)
    {
        m_nRemaining = m_file ? std::uint64_t(m_file.tellg()) : 0;
        m_file.seekg(0);
        std::string signature(PreviewFile::kSignature.size(), '\0');
        if (!m_file.read(signature.data(), std::streamsize(signature.size())) || signature != PreviewFile::kSignature)
            throw CMetafileError(u"The file is not a preview of the engine.");
        m_nRemaining -= signature.size();
    }

    /// The next page's metafile, or nothing at the end.
    std::optional<CByteArray> Next()
    {
        std::uint8_t length[8];
        if (!m_file.read(reinterpret_cast<char*>(length), sizeof length))
            return std::nullopt;
        const auto size = ReadLittleEndian<std::uint64_t>(length, 0);
        m_nRemaining -= sizeof length;
        // A length is believed only as far as the file reaches.
        if (size > m_nRemaining)
            throw CMetafileError(u"The preview ends inside a page.");
        m_nRemaining -= size;
        CByteArray page(size);
        if (!m_file.read(reinterpret_cast<char*>(page.data()), std::streamsize(size)))
            throw CMetafileError(u"The preview ends inside a page.");
        return page;
    }

private:
    std::ifstream m_file;
    std::uint64_t m_nRemaining = 0;
};

void ConvertToXps(CStringView preview, CStringView target)
{
    CPreviewReader reader(preview);
    CPackageWriter package(target);
    const std::unique_ptr<CXpsBackend> backend = CXpsBackend::Create(package);
    CMetafilePlayer player(*backend);
    int pages = 0;
    while (const std::optional<CByteArray> page = reader.Next())
    {
        player.Play(*page);
        backend->EndPage();
        ++pages;
    }
    // An XPS document has at least one page.
    if (pages == 0)
    {
        backend->BeginPage(210, 297);
        backend->EndPage();
    }
    backend->Finish();
}
} // namespace

std::int32_t OutConvertPreview(LPCWSTR preview, LPCWSTR target, LPCWSTR format)
{
    if (!EqualsNoCase(ViewOf(format), u"xps"))
        return PreviewError::UnknownFormat;
    // The package takes the target's place only once it is whole: a failed conversion leaves an earlier file of
    // that name, even one its owner made read-only, as it was.
    try
    {
        ConvertToXps(ViewOf(preview), ViewOf(target));
        return 0;
    }
    catch (const CMetafileError&)
    {
        return PreviewError::DamagedPreview;
    }
    catch (const std::exception&)
    {
        return PreviewError::CannotWrite;
    }
}
