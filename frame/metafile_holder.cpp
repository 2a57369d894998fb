/*
 * Turns the bytes of a page's picture into an enhanced metafile and words the error when that
 * fails. Both constructors hand their bytes to TakeIn, which reports the new handle to the utility
 * module; the destructor reports its end. A failed load leaves a holder with a null handle, for
 * which DescribeMissingMetafile supplies the reason.
 */
#include "frame/metafile_holder.h"

#include "api/utility_module.h"
#include "components/metafile/metafile_player.h"
#include "platform/errors.h"
#include "platform/format.h"

CEnhMetaFileHolder::CEnhMetaFileHolder(CByteArray bytes)
{
    TakeIn(std::move(bytes));
}

CEnhMetaFileHolder::CEnhMetaFileHolder(IStream* stream)
{
    // m_sError is a view that owns no text, so it may only be given literals or other text that
    // outlives the holder.
    constexpr CStringView kOutOfMemory = u"out of memory";
    try
    {
        if (!stream)
            m_sError = u"no picture stream available";
        else if (GetStreamSize(*stream) == 0)
            m_sError = kOutOfMemory;
        else
            TakeIn(ReadWholeStream(*stream));
    }
    catch (const CException&)
    {
        m_sError = u"stream read error (size)";
    }
    catch (const std::bad_alloc&)
    {
        m_sError = kOutOfMemory;
    }
}

CEnhMetaFileHolder::~CEnhMetaFileHolder()
{
    // Runs before the member is destroyed, so the handle still exists when it is reported.
    if (m_pMetaFile)
        UtilTrackHandle(kEnhMetaFileObject, HandleEvent::AboutToBeDeleted, m_pMetaFile.get());
}

void CEnhMetaFileHolder::TakeIn(CByteArray bytes)
{
    m_pMetaFile = SetEnhMetaFileBits(std::move(bytes));
    if (m_pMetaFile)
        UtilTrackHandle(kEnhMetaFileObject, HandleEvent::Created, m_pMetaFile.get());
}

CString CEnhMetaFileHolder::DescribeMissingMetafile(int pageNumber) const
{
    return DescribePageMetafileFailure(pageNumber,
                                       m_sError.empty() ? u"its picture is not an enhanced metafile" : m_sError);
}

CString DescribePageMetafileFailure(int pageNumber, CStringView what)
{
    return Format(u"Page %d: %s", pageNumber, what);
}

std::optional<CString> FindPageMetafileDamage(int pageNumber, CByteView emf)
{
    try
    {
        // Only a CMetafileError counts as damage; other exceptions pass to the caller.
        CheckMetafile(emf);
        return std::nullopt;
    }
    catch (const CMetafileError& failure)
    {
        return DescribePageMetafileFailure(pageNumber, GetErrorMessage(failure));
    }
}
