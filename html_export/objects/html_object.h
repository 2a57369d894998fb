// The base of the objects that the HTML exporter places in the cells of its page tables.
#pragma once

#include "frame/property_list.h"
#include "html_export/objects/html_object_base.h"
#include "html_export/objects/html_properties.h"
#include "platform/stream.h"

#include <array>

class CExportTypeHTML;

/// The sections of an object's description.
enum class Section
{
    Object,
    Standard,
    TypeDependent
};

/// One report object. It is built from its description when it arrives, owned by the page's layouter and asked
/// for its markup once, when the page is written; that is when its picture file is written too.
class CHTMLRvObject : public CHTMLRvObjectBase
{
public:
    /// `picture` is the engine's picture, still to be written under `pictureFile` (a new name when that is
    /// empty); without a picture, `pictureFile` names a file written for an earlier object.
    CHTMLRvObject(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture = {},
                  CString pictureFile = {});
    CHTMLRvObject(const CHTMLRvObject&) = delete;
    CHTMLRvObject& operator=(const CHTMLRvObject&) = delete;
    virtual ~CHTMLRvObject() = default;

    /// The content of the object's cell.
    virtual CString Write() = 0;

    const CPropertyNode& GetSection(Section section) const;

    int GetInt(Section section, LPCWSTR key, int fallback = 0) const
    {
        return GetSection(section).GetInt(key, fallback);
    }
    bool GetBool(Section section, LPCWSTR key) const { return GetSection(section).GetBool(key); }
    COLORREF GetColor(Section section, LPCWSTR key, COLORREF fallback = 0) const
    {
        return GetSection(section).GetColor(key, fallback);
    }
    CRect GetRect(Section section, LPCWSTR key, const CRect& fallback = {}) const
    {
        return GetSection(section).GetRect(key, fallback);
    }
    CString GetString(Section section, LPCWSTR key) const { return GetSection(section).GetString(key); }

    /// The page left the object out, or showed it without its picture: its file still waits to be written.
    bool HasUnwrittenPicture() const { return static_cast<bool>(m_pPictureStream); }
    const CString& GetPictureFile() const { return m_sPictureFile; }

    // What the layouter reads.
    int m_nType = 0;
    CString m_sIdentifier; ///< without its link part
    COLORREF m_crForeground = 0;
    bool m_bFill = false;
    COLORREF m_crBackground = 0xFFFFFF;
    bool m_bFrame = false;
    COLORREF m_crFrame = 0;

protected:
    /// One side of a frame, in the order left, right, top, bottom.
    struct CFrameSide
    {
        CStringView name; ///< in CSS
        CStringView key;  ///< in the description
        bool present = false;
        std::int64_t width = 0; ///< pixels
        COLORREF color = 0;
    };

    std::int64_t ToPixels(std::int64_t scm) const;
    void SetRectangle(const CRect& scm);

    /// The four sides as a section describes them under "Frame".
    void ReadFrameSides(Section section);

    /// "border-left-width:...;" for each present side, joined by blanks.
    CString GetFrameStyle() const;

    /// The picture in a table of its own, linked as the object asks.
    CString WritePicture();

    /// The image element without its angle brackets; writes the picture file. Empty without a picture.
    CString GetImageTag();

    /// The link of the identifier, escaped for its attribute.
    CString GetLinkTarget() const;

    bool HasPicture() const { return m_pPictureStream || !m_sPictureFile.empty(); }

    CExportTypeHTML& m_exporter;
    std::array<CFrameSide, 4> m_frameSides;
    bool m_bIdentifierLink = false;
    CString m_sLinkTarget;
    bool m_bCenterPicture = false;

private:
    void ReadCommonProperties();

    CPropertyNode m_properties, m_standardProperties, m_typeProperties;
    CComPtr<IStream> m_pPictureStream;
    CString m_sPictureFile;
};

/// The HTML font size, 1 to 7, that comes nearest to a size in points.
int GetHtmlFontSize(double points);

/// An input element with a name and a value, from the part of an identifier behind its form prefix: "name,value".
/// Empty when that part has no comma.
CString WriteTwoPartFormValue(CStringView type, CStringView checked, CStringView rest);

/// The identifier begins with the prefix, and forms are on.
bool HasFormPrefix(const CHTMLRvObject& object, bool formsOn, CStringView prefix);
