/*
 * Reads a report object's description and carries its picture from a stream to a file and, for
 * spreadsheets, on to the grid. The typed getters go through GetSection, which opens a section's
 * node on first use. AddPicture drives the picture path: WritePicture finds a name and has
 * SavePicture write the bytes, MakePictureRecord computes the place, and the owner queues the
 * finished record. What the owner can do is settled by casts in the constructor, and a null
 * pointer from them later skips the steps that need it.
 */
#include "frame/objects/rv_object.h"

#include "frame/picture_files.h"
#include "frame/standard_exporter.h"

namespace
{
/// Millimetres as the object families hand them on: computed in single precision.
double ToMillimetres(std::int64_t scm)
{
    return static_cast<double>(static_cast<float>(scm) / 1000.0F);
}
} // namespace

CRvObject::CRvObject(CStandardExporter& owner, const CPropertyNode& object, IStream* picture, CString pictureFile)
    : m_owner(owner), m_pPicture(picture), m_sPictureFile(std::move(pictureFile)), m_object(object)
{
    // Casts across to interfaces that the exporter may or may not implement; null means that it
    // does not.
    m_pSheetOwner = dynamic_cast<CSheetObjectOwner*>(&owner);
    m_pPictureOwner = dynamic_cast<CRvObjectOwner*>(&owner);

    m_nType = m_object.GetInt(u"Type");
    m_rect = GetRect(RvSection::TypeDependent, u"PaintRect.SCM");
    if (m_rect.Width() <= 0 && m_rect.Height() <= 0)
        m_rect = GetRect(RvSection::Standard, u"Rect.SCM");
    // An inner cell rectangle with a width or a height overrides either of the two above.
    if (const CRect inner = GetRect(RvSection::Standard, u"InnerCellRect.SCM"); inner.Width() > 0 || inner.Height() > 0)
        m_rect = inner;
    m_colorFG = GetColor(RvSection::Standard, u"ColorFG", kBlack);
    m_colorBG = GetColor(RvSection::TypeDependent, u"ColorBG", kWhite);
}

const CPropertyNode& CRvObject::GetSection(RvSection section) const
{
    const auto open = [this](std::optional<CPropertyNode>& node, LPCWSTR name) -> const CPropertyNode&
    {
        // The node is kept after the first call, so the returned reference lives as long as this
        // object.
        if (!node)
            node.emplace(m_object, name);
        return *node;
    };
    switch (section)
    {
    case RvSection::Standard:
        return open(m_standard, kStandardProperties);
    case RvSection::TypeDependent:
        return open(m_typeDependent, kTypeDependentProperties);
    default:
        return m_object;
    }
}

bool CRvObject::GetBool(RvSection section, LPCWSTR key, bool fallback) const
{
    return GetSection(section).GetBool(key, fallback);
}

COLORREF CRvObject::GetColor(RvSection section, LPCWSTR key, COLORREF fallback) const
{
    return GetSection(section).GetColor(key, fallback);
}

int CRvObject::GetInt(RvSection section, LPCWSTR key, int fallback) const
{
    return GetSection(section).GetInt(key, fallback);
}

CRect CRvObject::GetRect(RvSection section, LPCWSTR key, const CRect& fallback) const
{
    return GetSection(section).GetRect(key, fallback);
}

CPoint CRvObject::GetPoint(RvSection section, LPCWSTR key, const CPoint& fallback) const
{
    return GetSection(section).GetPoint(key, fallback);
}

CString CRvObject::GetString(RvSection section, LPCWSTR key, CStringView fallback) const
{
    return GetSection(section).GetString(key, fallback);
}

bool CRvObject::GetFont(RvSection section, LPCWSTR key, CFontDescription& font, bool& isDefault) const
{
    return GetSection(section).GetFont(key, font, isDefault);
}

CString CRvObject::WritePicture()
{
    if (!m_pPicture)
        return m_sPictureFile;
    CString name = m_sPictureFile;
    if (name.empty() && m_pPictureOwner)
    {
        bool mustWrite = true;
        // Without an object there is no sharing by "ID", so the file needs its bytes and mustWrite
        // is not read.
        name = m_pPictureOwner->GetPictureFileName(m_nType, nullptr, mustWrite, true);
    }
    if (name.empty())
        return name;
    try
    {
        SavePicture(m_owner.GetExportPath() + name);
    }
    catch (const CException& failure)
    {
        // The page goes on without the picture; the export ends with the file and the reason.
        m_owner.DoSetLastError(failure);
        return {};
    }
    return name;
}

// The caller makes sure that m_pPicture is set. The file joins the result list only after the
// write, so one whose write throws is not listed.
std::uint64_t CRvObject::SavePicture(CStringView fullPath)
{
    const std::uint64_t size = WritePictureFile(*m_pPicture, fullPath);
    m_owner.AddResultFile(CString(fullPath));
    return size;
}

PictureRecord CRvObject::MakePictureRecord() const
{
    PictureRecord picture;
    InitPictureRecord(picture);
    const CRect place = GetRect(RvSection::TypeDependent, m_nPicturePlacement ? u"Picture/Rect.SCM" : u"PaintRect.SCM");
    picture.left = ToMillimetres(place.left);
    picture.top = ToMillimetres(place.top);
    picture.right = ToMillimetres(place.right);
    picture.bottom = ToMillimetres(place.bottom);
    // A picture without a width has no scale of its own.
    if (m_nPicturePlacement && place.Width() != 0)
    {
        const CRect original = GetRect(RvSection::TypeDependent, u"Picture/OrgSizeSCM");
        // The original's right edge serves as its width: 4000 over a place 2000 wide gives a scale
        // of 2.
        picture.scale = static_cast<double>(original.right) / static_cast<double>(place.Width());
    }
    return picture;
}

void CRvObject::AddPicture()
{
    const CString name = WritePicture();
    // Without a sheet owner the file is still written; only the placing is left out.
    if (name.empty() || !m_pSheetOwner)
        return;

    PictureRecord picture = MakePictureRecord();
    // Edges relative to the page move down to the page's place on the shared sheet: with an offset
    // of 594 mm, a top of 10 becomes 604. This has to come before QueuePicture, which registers
    // the edges with the grid.
    if (m_owner.GetCurrentPageNumber() > 1 && m_pSheetOwner->IsAllPagesOneSheet() &&
        (picture.bottom > 0 || picture.top > 0))
    {
        picture.top += m_pSheetOwner->GetPageOffsetY();
        picture.bottom += m_pSheetOwner->GetPageOffsetY();
    }
    if (m_pSheetOwner->IsOnlyTableData())
    {
        picture.dataColumn = m_pSheetOwner->GetDataOnlyColumn();
        picture.dataRow = m_pSheetOwner->GetDataOnlyRow();
    }
    picture.frameColor = static_cast<std::int32_t>(kWhite);
    picture.path = m_owner.GetExportPath() + name;
    picture.page = m_owner.GetCurrentPageNumber();
    m_pSheetOwner->QueuePicture(std::move(picture));
}
