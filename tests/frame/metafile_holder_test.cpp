/*
 * Checks two helpers: the holder that makes an enhanced metafile from a page's picture, and the
 * generator of element ids and class names. The holder gets a metafile built by hand, bytes that
 * are none, or a stream with something wrong. The tests then compare its handle, its error text
 * and the count of handles that the engine keeps, which must return to its former value when the
 * holder is gone.
 */
#include "engine/utility/bookkeeping.h"
#include "frame/element_ids.h"
#include "frame/metafile_holder.h"

#include <gmock/gmock.h>

namespace
{
/// Says it is larger than it is.
class CShortStream final : public CMemoryStream
{
public:
    using CMemoryStream::CMemoryStream;

    // Reports 98 bytes where 88 can be read, so that a read of the stated size comes up short.
    HRESULT Stat(STATSTG* statistics, std::uint32_t flags) override
    {
        CMemoryStream::Stat(statistics, flags);
        statistics->cbSize += 10;
        return S_OK;
    }
};

/// The header record of an enhanced metafile and nothing else.
CByteArray EmptyMetaFile()
{
    CByteArray bytes(88);
    // Writes the lowest byte first: put(4, 88) gives 88, 0, 0, 0. The 88 at the offsets 4 and 48
    // equals the length of the array.
    const auto put = [&](std::size_t offset, std::uint32_t value)
    {
        for (std::size_t index = 0; index < 4; ++index)
            bytes[offset + index] = static_cast<std::uint8_t>(value >> 8 * index);
    };
    put(0, 1);
    put(4, 88);
    put(40, 0x464D4520);
    put(48, 88);
    put(52, 1);
    return bytes;
}

TEST(MetaFileHolder, TakesAPagePictureAndTellsTheEngineWhileItLives)
{
    const std::size_t handlesBefore = GetBookkeeping().handles;
    {
        const CComPtr<IStream> stream = MakeCom<CMemoryStream>(EmptyMetaFile());
        const CEnhMetaFileHolder holder(stream.Get());
        EXPECT_NE(holder.GetMetaFile(), nullptr);
        EXPECT_EQ(holder.GetErrorText(), u"");
        // Compared with the count from before, as other handles may be open; leaving the block
        // destroys the holder and must bring the count down again.
        EXPECT_EQ(GetBookkeeping().handles, handlesBefore + 1);
    }
    EXPECT_EQ(GetBookkeeping().handles, handlesBefore);

    const CEnhMetaFileHolder notAMetaFile(CByteArray(100, 7));
    EXPECT_EQ(notAMetaFile.GetMetaFile(), nullptr);
    // Wrong content is not a stream error: the error text stays empty, and only
    // DescribeMissingMetafile() names the cause.
    EXPECT_EQ(notAMetaFile.GetErrorText(), u"");
    EXPECT_EQ(notAMetaFile.DescribeMissingMetafile(3), u"Page 3: its picture is not an enhanced metafile");
    EXPECT_EQ(GetBookkeeping().handles, handlesBefore);
}

TEST(MetaFileHolder, NamesWhatWentWrongWithTheStream)
{
    // The second stream is empty, which the holder reports with its text for lack of memory.
    const std::pair<CComPtr<IStream>, CStringView> cases[] = {
        {nullptr, u"no picture stream available"},
        {MakeCom<CMemoryStream>(), u"out of memory"},
        {MakeCom<CShortStream>(EmptyMetaFile()), u"stream read error (size)"},
    };
    for (const auto& [stream, error] : cases)
    {
        const CEnhMetaFileHolder holder(stream.Get());
        EXPECT_EQ(holder.GetMetaFile(), nullptr);
        EXPECT_EQ(holder.GetErrorText(), error);
        EXPECT_EQ(holder.DescribeMissingMetafile(2), u"Page 2: " + CString(error));
    }
}

TEST(ElementIds, CountEachKindOnItsOwn)
{
    CElementIdGenerator ids;
    EXPECT_EQ(ids.NextElementId(ElementKind::Image), u"img1");
    EXPECT_EQ(ids.NextElementId(ElementKind::Image), u"img2");
    EXPECT_EQ(ids.NextElementId(ElementKind::Text), u"txt1");
    EXPECT_EQ(ids.NextElementId(ElementKind::HTMLObject), u"htmlObj1");
    // A number that is no known kind gives an empty id.
    EXPECT_EQ(ids.NextElementId(static_cast<ElementKind>(9)), u"");
    EXPECT_EQ(ids.NextClassName(), u".cl1");
    EXPECT_EQ(ids.NextRotationClassName(), u".r1");
    EXPECT_EQ(ids.NextClassName(), u".cl2");
    EXPECT_EQ(ids.NextElementId(ElementKind::Shadow), u"shadow1");
    // Goes on at 3 after the other kinds and the class names, since none of them shares the count
    // of the images.
    EXPECT_EQ(ids.NextElementId(ElementKind::Image), u"img3");
}
} // namespace
