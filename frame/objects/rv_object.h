// The base of the report-object wrappers of the spreadsheet, presentation and word-processing exporters.
#pragma once

#include "api/object_records.h"
#include "frame/property_list.h"
#include "platform/stream.h"

class CStandardExporter;

/// What a wrapper needs of the exporter that owns it, whatever its format.
class CRvObjectOwner
{
public:
    /// Names a new picture file in the export folder, with its extension and without the folder. With `temporary`
    /// the file is created empty and removed at the end of the export; `mustWrite` says whether it still needs its
    /// bytes. Only the exporter itself passes an object, so that objects of one "ID" may share a file.
    virtual CString GetPictureFileName(int objectType, const CPropertyNode* object, bool& mustWrite,
                                       bool temporary) = 0;

protected:
    ~CRvObjectOwner() = default;
};

/// What a spreadsheet exporter adds: where a picture goes on its grid.
class CSheetObjectOwner : public CRvObjectOwner
{
public:
    virtual bool IsAllPagesOneSheet() const = 0;

    /// In mm: how far down the sheet the current page starts.
    virtual double GetPageOffsetY() const = 0;

    virtual bool IsOnlyTableData() const = 0;
    virtual int GetDataOnlyColumn() const = 0;
    virtual int GetDataOnlyRow() const = 0;

    /// Registers the picture's edges with the grid and queues it.
    virtual void QueuePicture(PictureRecord picture) = 0;

protected:
    ~CSheetObjectOwner() = default;
};

/// The three lists of an object's description.
enum class RvSection
{
    Object,
    Standard,     ///< "Standard Properties"
    TypeDependent ///< "Type Dependent Properties"
};

/// A view on one object's description: its type, rectangle and colours, read once, typed access to its lists, and
/// its picture stream written into a file. The owner outlives the wrapper.
class CRvObject
{
public:
    CRvObject(CStandardExporter& owner, const CPropertyNode& object, IStream* picture = nullptr,
              CString pictureFile = {});
    CRvObject(const CRvObject&) = delete;
    CRvObject& operator=(const CRvObject&) = delete;
    virtual ~CRvObject() = default;

    /// Writes the object; what it yields depends on the family.
    virtual void Write(CString& result) = 0;

    const CPropertyNode& GetSection(RvSection section) const;

    bool GetBool(RvSection section, LPCWSTR key, bool fallback = false) const;
    COLORREF GetColor(RvSection section, LPCWSTR key, COLORREF fallback = kBlack) const;
    int GetInt(RvSection section, LPCWSTR key, int fallback = 0) const;
    CRect GetRect(RvSection section, LPCWSTR key, const CRect& fallback = {}) const;
    CPoint GetPoint(RvSection section, LPCWSTR key, const CPoint& fallback = {}) const;
    CString GetString(RvSection section, LPCWSTR key, CStringView fallback = {}) const;

    /// False, with nothing changed, when the key holds no font. "default" sets only `isDefault`.
    bool GetFont(RvSection section, LPCWSTR key, CFontDescription& font, bool& isDefault) const;

    /// Writes the picture file, when there is a stream, and yields its name without the folder; empty without a
    /// picture. A file that cannot be written is left out, and its name is given all the same.
    CString WritePicture();

    /// Writes the stream into the file, which joins the result files, and answers the stream's size. Throws
    /// CException when the file cannot be written.
    std::uint64_t SavePicture(CStringView fullPath);

    /// Writes the picture and, for a spreadsheet, places it on the grid.
    void AddPicture();

    int GetType() const { return m_nType; }
    const CRect& GetRect() const { return m_rect; }
    COLORREF GetBackgroundColor() const { return m_colorBG; }
    const CString& GetKindName() const { return m_sKindName; }

protected:
    /// The picture's place in mm, and its scale: by "Picture/Rect.SCM" when m_nPicturePlacement is set, else by
    /// "PaintRect.SCM".
    PictureRecord MakePictureRecord() const;

    int m_nType = 0;
    CStandardExporter& m_owner;
    CSheetObjectOwner* m_pSheetOwner = nullptr; ///< set when a spreadsheet exporter owns the object
    CRvObjectOwner* m_pPictureOwner = nullptr;  ///< whoever names the picture files; none for other exporters
    CRect m_rect;                               ///< 1/1000 mm
    COLORREF m_colorFG = kBlack;
    bool m_bFill = false;
    COLORREF m_colorBG = kWhite;
    bool m_bFrame = false;
    COLORREF m_colorFrame = kBlack;
    CString m_sKindName = u"RvXObject";
    CComPtr<IStream> m_pPicture;
    CString m_sPictureFile;
    int m_nPicturePlacement = 0; ///< non-zero: by "Picture/Rect.SCM", scaled by "Picture/OrgSizeSCM"

private:
    CPropertyNode m_object;
    mutable std::optional<CPropertyNode> m_standard, m_typeDependent;
};

// Frame widths in mm, as the formats count them.

/// 0 (solid) for a frame that is drawn, 2 for one that is not.
int FrameFlagToStyle(int flag);

/// 0 for none, then 1 (thin) up to 1 mm, 2 (medium) up to 3 mm, 3 (thick) above.
int FrameWidthToClass(double width);

/// In eighths of a point, as word processors count them.
int FrameWidthToEighthPoints(double width);

/// In English Metric Units.
int FrameWidthToEMU(double width);
