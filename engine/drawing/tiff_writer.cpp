// The TIFF writer: each appended page goes into a file at once, as a directory of its own, so that a page never
// waits in memory for the next. A writer made for its target writes there, under a hidden name until it is saved;
// one made without a target writes into a file of its own, which is copied to the target when the writer is saved.
#include "api/drawing_module.h"
#include "engine/drawing/picture_codecs.h"
#include "engine/drawing/picture_palette.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <cerrno>
#include <tiffio.h>
#include <utility>

namespace
{
/// The library's file, over the platform's files. Of what it has written it reads back only the directories, to
/// link each to the next; the file itself may not be readable (a result in the making is only written), so those
/// bytes are kept here: the directory of the last page, and whatever is written while a directory is.
class CTiffOutput
{
public:
    CTiffOutput(CStringView path, CFile::Mode mode) : m_file(path, mode) {}

    tmsize_t Write(const void* data, tmsize_t size);
    tmsize_t Read(void* data, tmsize_t size);
    toff_t Seek(toff_t offset, int whence);
    toff_t GetLength() const { return m_nLength; }

    void BeginDirectory() { m_nFirstNew = m_kept.size(); }
    /// Only the bytes of the directory just written are needed from now on.
    void EndDirectory()
    {
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(m_nFirstNew));
        m_nFirstNew = kNotWritingDirectory;
    }

    /// Completes the file; false leaves the cause in GetLastSystemError.
    bool Close();
    /// The system error of the first write that failed, or 0.
    int GetFailure() const { return m_nFailure; }

private:
    static constexpr std::size_t kNotWritingDirectory = SIZE_MAX;

    struct CKeptBytes
    {
        std::uint64_t offset = 0;
        CByteArray bytes;
    };

    /// Runs a file operation; a failure is remembered, since the library only learns that there was one.
    template <class Operation>
    tmsize_t Guard(Operation operation);
    void UpdateKept(std::uint64_t offset, CByteView bytes);

    CFile m_file;
    std::uint64_t m_nPosition = 0, m_nFilePosition = 0, m_nLength = 0;
    std::vector<CKeptBytes> m_kept;
    std::size_t m_nFirstNew = kNotWritingDirectory;
    int m_nFailure = 0;
};

template <class Operation>
tmsize_t CTiffOutput::Guard(Operation operation)
{
    try
    {
        return operation();
    }
    catch (const CFileException& failure)
    {
        m_nFailure = m_nFailure ? m_nFailure : failure.GetSystemError();
    }
    catch (const std::exception&)
    {
        m_nFailure = m_nFailure ? m_nFailure : ENOMEM;
    }
    return -1;
}

tmsize_t CTiffOutput::Write(const void* data, tmsize_t size)
{
    return Guard(
        [&]
        {
            const CByteView bytes(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size));
            if (m_nFilePosition != m_nPosition)
                m_file.Seek(m_nPosition);
            m_file.Write(bytes);
            UpdateKept(m_nPosition, bytes);
            if (m_nFirstNew != kNotWritingDirectory)
                m_kept.push_back({m_nPosition, CByteArray(bytes.begin(), bytes.end())});
            m_nPosition = m_nFilePosition = m_nPosition + bytes.size();
            m_nLength = std::max(m_nLength, m_nPosition);
            return size;
        });
}

void CTiffOutput::UpdateKept(std::uint64_t offset, CByteView bytes)
{
    for (CKeptBytes& kept : m_kept)
    {
        const std::uint64_t from = std::max(offset, kept.offset);
        const std::uint64_t to = std::min(offset + bytes.size(), kept.offset + kept.bytes.size());
        if (from < to)
            std::copy_n(bytes.begin() + std::ptrdiff_t(from - offset), to - from,
                        kept.bytes.begin() + std::ptrdiff_t(from - kept.offset));
    }
}

tmsize_t CTiffOutput::Read(void* data, tmsize_t size)
{
    const auto count = static_cast<std::uint64_t>(size);
    for (const CKeptBytes& kept : m_kept)
    {
        if (m_nPosition >= kept.offset && m_nPosition + count <= kept.offset + kept.bytes.size())
        {
            std::copy_n(kept.bytes.begin() + std::ptrdiff_t(m_nPosition - kept.offset), count,
                        static_cast<std::uint8_t*>(data));
            m_nPosition += count;
            return size;
        }
    }
    return -1;
}

toff_t CTiffOutput::Seek(toff_t offset, int whence)
{
    const std::uint64_t base = whence == SEEK_CUR ? m_nPosition : whence == SEEK_END ? m_nLength : 0;
    m_nPosition = base + offset;
    return m_nPosition;
}

bool CTiffOutput::Close()
{
    if (m_nFailure == 0 && Guard([&] { return m_file.Close(), tmsize_t{0}; }) == 0)
        return true;
    errno = m_nFailure;
    return false;
}

CTiffOutput& OutputOf(thandle_t handle)
{
    return *static_cast<CTiffOutput*>(handle);
}

TIFF* OpenTiff(CTiffOutput& output)
{
    // The library would otherwise print its complaints; failures are answered instead. "m": the file is never
    // mapped into memory.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return TIFFClientOpen(
        "page", "wm", &output,
        [](thandle_t handle, void* data, tmsize_t size) { return OutputOf(handle).Read(data, size); },
        [](thandle_t handle, void* data, tmsize_t size) { return OutputOf(handle).Write(data, size); },
        [](thandle_t handle, toff_t offset, int whence) { return OutputOf(handle).Seek(offset, whence); },
        [](thandle_t) { return 0; }, [](thandle_t handle) { return OutputOf(handle).GetLength(); },
        [](thandle_t, void**, toff_t*) { return 0; }, [](thandle_t, void*, toff_t) {});
}
} // namespace

struct CDrawTiff
{
    /// The writer's own file, for one made without a target; it goes after the output has closed it.
    std::optional<CTemporaryFile> pagesFile;
    CString target;
    std::unique_ptr<CTiffOutput> output;
    TIFF* tiff = nullptr;
    int pages = 0;

    ~CDrawTiff()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

namespace
{
/// TIFF's resolution tags are fractions; the others are plain integers.
void ApplyTags(TIFF* tiff, std::span<const CTiffTag> tags)
{
    for (const CTiffTag& tag : tags)
    {
        if (tag.tag == TIFFTAG_XRESOLUTION || tag.tag == TIFFTAG_YRESOLUTION)
            TIFFSetField(tiff, static_cast<ttag_t>(tag.tag), static_cast<float>(tag.value));
        else if (tag.tag == TIFFTAG_RESOLUTIONUNIT)
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(tag.value));
    }
}

bool IsFax(std::int32_t compression)
{
    return compression == TiffCompression::CCITTRLE || compression == TiffCompression::CCITT3 ||
           compression == TiffCompression::CCITT4;
}

/// The depth that a page is stored at: fax codes need black and white, JPEG full colour without transparency.
int ChooseDepth(int pageBits, std::int32_t compression)
{
    if (IsFax(compression))
        return 1;
    if (compression == TiffCompression::JPEG)
        return 24;
    return pageBits <= 1 ? 1 : pageBits <= 4 ? 4 : pageBits <= 8 ? 8 : pageBits == 32 ? 32 : 24;
}

void SetPageFields(TIFF* tiff, const CMetaImage& image, std::int32_t compression, std::int32_t quality)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(compression));
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (compression == TiffCompression::ZIP)
        TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, std::clamp(quality / 11, 1, 9));
}

/// Writes the page a row at a time: `fill` (row number, a zeroed row of `stride` bytes) lays out each.
template <class FillRow>
bool WriteRows(TIFF* tiff, std::int32_t height, std::size_t stride, FillRow fill)
{
    std::vector<std::uint8_t> row(stride);
    for (std::int32_t y = 0; y < height; ++y)
    {
        std::ranges::fill(row, 0);
        fill(std::size_t(y), row.data());
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            return false;
    }
    return true;
}

/// Fax pages are white on zero, as fax readers expect.
bool WriteBlackAndWhite(TIFF* tiff, const CMetaImage& image, std::int32_t compression)
{
    const CIndexedImage indexed = Quantise(image, 1);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    if (compression == TiffCompression::CCITT3)
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_FILLBITS);
    const auto width = std::size_t(image.width);
    return WriteRows(tiff, image.height, (width + 7) / 8,
                     [&](std::size_t y, std::uint8_t* row)
                     {
                         const std::uint8_t* indices = indexed.indices.data() + y * width;
                         for (std::size_t x = 0; x < width; ++x)
                         {
                             if (indices[x] == 0)
                                 row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                         }
                     });
}

/// The 16 standard colours packed two a byte, or 256 of the page's own. The colour map has an entry for every value
/// the depth can hold.
bool WritePalette(TIFF* tiff, const CMetaImage& image, int bits)
{
    const CIndexedImage indexed = Quantise(image, bits);
    const std::size_t entries = std::size_t(1) << bits;
    std::vector<std::uint16_t> red(entries), green(entries), blue(entries);
    for (std::size_t i = 0; i < std::min(indexed.palette.size(), entries); ++i)
    {
        red[i] = static_cast<std::uint16_t>(GetRValue(indexed.palette[i]) * 257);
        green[i] = static_cast<std::uint16_t>(GetGValue(indexed.palette[i]) * 257);
        blue[i] = static_cast<std::uint16_t>(GetBValue(indexed.palette[i]) * 257);
    }
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    const auto width = std::size_t(image.width);
    return WriteRows(tiff, image.height, (width * bits + 7) / 8,
                     [&](std::size_t y, std::uint8_t* row)
                     { PackIndices(indexed.indices.data() + y * width, image.width, bits, row); });
}

/// Full colour over white, or at 32 bits with the transparency where nothing is painted. The alpha is stored
/// unassociated, with plain colours, as painting programs and viewers read it without a further step.
bool WriteFullColour(TIFF* tiff, const CMetaImage& image, bool withAlpha, std::int32_t compression,
                     std::int32_t quality)
{
    const int samples = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    if (withAlpha)
    {
        const std::uint16_t unassociated = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &unassociated);
    }
    if (compression == TiffCompression::JPEG)
    {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, std::clamp(quality, 1, 100));
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    }
    else
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    const auto width = std::size_t(image.width);
    return WriteRows(tiff, image.height, width * samples,
                     [&](std::size_t y, std::uint8_t* row)
                     {
                         const std::uint32_t* pixels = image.pixels.data() + y * width;
                         for (std::size_t x = 0; x < width; ++x, row += samples)
                         {
                             const auto plain = UnpremultiplyOnWhite(withAlpha ? pixels[x] : OverWhite(pixels[x]));
                             std::copy_n(plain.begin(), samples, row);
                         }
                     });
}

/// The page in the layout that its depth and compression call for, closed as a directory of the file.
bool WritePage(CDrawTiff& writer, const CDecodedPicture& page, std::int32_t compression, std::int32_t quality)
{
    TIFF* tiff = writer.tiff;
    SetPageFields(tiff, page.image, compression, quality);
    const int bits = ChooseDepth(page.bitsPerPixel, compression);
    const bool written = bits == 1                ? WriteBlackAndWhite(tiff, page.image, compression)
                         : bits == 4 || bits == 8 ? WritePalette(tiff, page.image, bits)
                                                  : WriteFullColour(tiff, page.image, bits == 32, compression, quality);
    writer.output->BeginDirectory();
    const bool closed = written && TIFFWriteDirectory(tiff);
    writer.output->EndDirectory();
    return closed;
}

/// Why the library refused a page that the file took no harm from: a TIFF file's offsets have 32 bits, so the file
/// cannot grow beyond 4 GiB. 0 for any other reason.
int ReasonOfRefusal(const CDrawTiff& writer, const CDecodedPicture& page)
{
    constexpr std::uint64_t kLargestFile = 0xFFFFFFFF, kMostBytesAPixel = 4;
    const std::uint64_t pageBytes =
        std::uint64_t(page.image.width) * std::uint64_t(page.image.height) * kMostBytesAPixel;
    return writer.output->GetLength() + pageBytes > kLargestFile ? EFBIG : 0;
}

/// Null when the file cannot be made.
HDRAWTIFF CreateWriter(CStringView path, CFile::Mode mode, std::optional<CTemporaryFile> pagesFile)
{
    auto writer = std::make_unique<CDrawTiff>();
    writer->pagesFile = std::move(pagesFile);
    writer->output = std::make_unique<CTiffOutput>(path, mode);
    writer->tiff = OpenTiff(*writer->output);
    return writer->tiff ? writer.release() : nullptr;
}
} // namespace

HDRAWTIFF DrawTiffCreate()
{
    try
    {
        const CString path = CreateUniqueFile(GetTempDirectory(), u"tif");
        if (path.empty())
            return nullptr;
        return CreateWriter(path, CFile::Mode::Create, CTemporaryFile(path));
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

HDRAWTIFF DrawTiffCreateFile(LPCWSTR path)
{
    if (!path)
        return nullptr;
    try
    {
        HDRAWTIFF writer = CreateWriter(path, CFile::Mode::Replace, std::nullopt);
        if (writer)
            writer->target = path;
        return writer;
    }
    catch (const CFileException& failure)
    {
        errno = failure.GetSystemError();
        return nullptr;
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

HDRAWTIFF DrawTiffAppendPage(HDRAWTIFF writer, const std::uint8_t* picture, std::uint64_t size,
                             std::int32_t compression, std::int32_t quality, std::uint32_t tagCount,
                             const CTiffTag* tags)
{
    std::unique_ptr<CDrawTiff> owned(writer);
    if (!owned || !picture)
        return nullptr;
    try
    {
        const CDecodedPicture page = DecodeAnyPicture({picture, static_cast<std::size_t>(size)});
        ApplyTags(owned->tiff, {tags, tags ? tagCount : 0});
        if (!WritePage(*owned, page, compression, quality))
        {
            errno = owned->output->GetFailure() ? owned->output->GetFailure() : ReasonOfRefusal(*owned, page);
            return nullptr;
        }
        ++owned->pages;
        return owned.release();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

std::int32_t DrawTiffSave(HDRAWTIFF writer, LPCWSTR path)
{
    std::unique_ptr<CDrawTiff> owned(writer);
    if (!owned || !path)
        return 0;
    TIFFClose(std::exchange(owned->tiff, nullptr));
    // A writer without a page holds no picture to save, and one made for its target saves nowhere else.
    if (owned->pages == 0 || (!owned->target.empty() && owned->target != CStringView(path)))
        return 0;
    if (!owned->output->Close())
        return 0;
    // The pages of a writer without a target are copied: their file is for this user's eyes only, and the temporary
    // folder may lie on another file system.
    return owned->target.empty() && !CopyFile(owned->pagesFile->GetPath(), path) ? 0 : 1;
}

void DrawTiffDiscard(HDRAWTIFF writer)
{
    std::unique_ptr<CDrawTiff> owned(writer);
}
