// The base of the XHTML family of object wrappers: what every positioned box reads of its object, and the picture
// element that every object with a picture file writes.
//
// A wrapper lives while its handler runs: the exporter builds it, calls Write once, registers the main rule that
// Write leaves in m_sCssSelector and m_sCssBlock, and deletes it. Inside a table cell WriteInCell is called instead.
#pragma once

#include "frame/property_list.h"
#include "html_export/objects/html_object_base.h"

#include <map>

class CExportTypeXHTML;

/// A colour as CSS writes it, "#rrggbb".
CString CssColor(COLORREF color);

/// "text-align:...;" for the engine's horizontal alignments; empty for none.
CString CssTextAlignment(int engineAlignment);

/// "vertical-align:...;" for the engine's vertical alignments; empty for none.
CString CssVerticalAlignment(int engineAlignment);

/// 1/1000 mm as millimetres, through single precision as the pages have always been written.
double ToMillimetres(std::int64_t scm);

/// "dotted", "dashed" or "solid".
CStringView GetLineStyleName(int lineType);

/// Puts the markup in place of the template's one "%s".
CString ApplyLinkTemplate(CStringView linkTemplate, CStringView markup);

/// Gives the elements that carry the class `name` the class `replacement` instead. Only class attributes change,
/// and only where the whole name stands: report text and longer names stay as they are.
CString ReplaceClassName(CStringView markup, CStringView name, CStringView replacement);

class CXHTMLRvObject : public CHTMLRvObjectBase
{
public:
    enum class Section
    {
        Object,
        Standard,
        TypeDependent
    };

    CXHTMLRvObject(CExportTypeXHTML& exporter, const CPropertyNode& node, CString pictureFile = {},
                   bool pictureRect = false);
    virtual ~CXHTMLRvObject() = default;

    /// The markup of the object on the page; its main rule is left in m_sCssSelector and m_sCssBlock.
    virtual CString Write() = 0;

    /// The markup of the object as a table cell's content.
    virtual CString WriteInCell() = 0;

    const CPropertyNode& GetSection(Section section) const;
    int GetInt(Section section, LPCWSTR key, int fallback = 0) const
    {
        return GetSection(section).GetInt(key, fallback);
    }
    bool GetBool(Section section, LPCWSTR key, bool fallback = false) const
    {
        return GetSection(section).GetBool(key, fallback);
    }
    COLORREF GetColor(Section section, LPCWSTR key, COLORREF fallback = kBlack) const
    {
        return GetSection(section).GetColor(key, fallback);
    }
    CRect GetRect(Section section, LPCWSTR key, const CRect& fallback = {}) const
    {
        return GetSection(section).GetRect(key, fallback);
    }
    CPoint GetPoint(Section section, LPCWSTR key) const { return GetSection(section).GetPoint(key); }
    CString GetString(Section section, LPCWSTR key, CStringView fallback = {}) const
    {
        return GetSection(section).GetString(key, fallback);
    }

    const CString& GetCssSelector() const { return m_sCssSelector; }
    const CString& GetCssBlock() const { return m_sCssBlock; }

    /// Further rules of the object, selector by selector in their order: paragraph classes and the like.
    const std::vector<std::pair<CString, CString>>& GetCssRules() const { return m_listCssRules; }

    bool IsPictureRect() const { return m_bPictureRect; }

    // Handed on by table cells to their content.
    int m_nRotation = 0;
    std::int64_t m_nFixedHeight = 0;
    int m_nTocSource = -1, m_nTocDestination = -1, m_nTocPage = -1;
    int m_nIdxSource = -1, m_nIdxDestination = -1, m_nIdxPage = -1;

protected:
    /// At the exporter's resolution, or at a given one.
    std::int64_t ToPixels(std::int64_t scm) const;
    static std::int64_t ToPixels(std::int64_t scm, int resolution);

    /// Sets the pixel rectangle and the box in millimetres.
    void SetBox(const CRect& scm, int resolution);

    double GetWidthMM() const { return m_dRight - m_dLeft; }
    double GetHeightMM() const { return m_dBottom - m_dTop; }

    /// "{position:absolute;left:..;top:..;width:..;height:..;" for the box.
    CString PositionedBlock(double width, double height) const;

    void SetCssRule(CString selector, CString block);

    CString WritePositionedPicture();
    CString WritePictureInCell();

    CExportTypeXHTML& m_exporter;
    int m_nType = 0;
    CString m_sIdentifier;
    COLORREF m_crForeground = kBlack, m_crBackground = kWhite, m_crFrame = kBlack;
    bool m_bFill = false, m_bFrame = false;

    struct CSide
    {
        bool present = false;
        std::int64_t width = 0; ///< pixels
        COLORREF color = kBlack;
    };
    CSide m_frameLeft, m_frameTop, m_frameRight, m_frameBottom;

    /// The declarations of the present sides, left, right, top and bottom, one blank between them.
    CString FrameSideDeclarations(const std::function<CString(CStringView name, const CSide& side)>& declare) const;
    std::int64_t m_nSpacingLeft = 0, m_nSpacingTop = 0, m_nSpacingRight = 0, m_nSpacingBottom = 0; ///< 1/1000 mm

    bool m_bIdentifierLink = false;
    CString m_sLinkTarget;
    CString m_sLinkTemplate; ///< markup with one "%s" for the object's own; empty for no link
    CString m_sCssSelector, m_sCssBlock;
    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0; ///< millimetres
    std::vector<std::pair<CString, CString>> m_listCssRules;
    CString m_sPictureFile;
    bool m_bPictureRect = false;

    /// Reads the four sides of a frame from one of the lists, widths at that resolution.
    void ReadFrameSides(Section section, int resolution);

private:
    CString WritePicture(bool inCell);
    CString MakePictureLinkTemplate() const;
    void ReadCommonProperties();

    CPropertyNode m_properties;
    mutable std::optional<CPropertyNode> m_standard, m_typeDependent;
};
