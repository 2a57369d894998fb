// Records drawing calls as an enhanced metafile.
//
// The recorder's device is a sheet whose pixels are 1/100 mm, so logical coordinates in the default mapping are
// hundredths of a millimetre from the picture's top left corner. Call the drawing operations, then Finish, which
// answers the complete file; the recorder is used up after that.
#pragma once

#include "components/metafile/device_mapping.h"
#include "platform/types.h"

class CEmfRecorder
{
public:
    /// The picture's size in 1/100 mm; at least one unit each way.
    CEmfRecorder(std::int32_t width, std::int32_t height);

    // State.
    void SetMapMode(int mode) { AddValueRecord(kSetMapMode, mode); }
    void SetBkMode(int mode) { AddValueRecord(kSetBkMode, mode); }
    void SetTextAlign(std::uint32_t align) { AddValueRecord(kSetTextAlign, align); }
    void SetTextColor(COLORREF color) { AddValueRecord(kSetTextColor, color); }
    void SetBkColor(COLORREF color) { AddValueRecord(kSetBkColor, color); }
    void SetPolyFillMode(int mode) { AddValueRecord(kSetPolyFillMode, mode); }
    /// With the mapping mode MapMode::Anisotropic: logical units are window over viewport pixels.
    void SetWindowExt(std::int32_t x, std::int32_t y) { AddPairRecord(kSetWindowExtEx, x, y); }
    void SetWindowOrg(std::int32_t x, std::int32_t y) { AddPairRecord(kSetWindowOrgEx, x, y); }
    void SetViewportExt(std::int32_t x, std::int32_t y) { AddPairRecord(kSetViewportExtEx, x, y); }
    void SaveDC();
    /// Back to the state of the last SaveDC.
    void RestoreDC();
    void IntersectClipRect(const RECT& rect);

    // Objects. The handles are the metafile's object-table indices.
    std::uint32_t CreatePen(std::uint32_t style, std::int32_t width, COLORREF color);
    std::uint32_t CreateBrush(std::uint32_t style, COLORREF color, std::uint32_t hatch = 0);
    std::uint32_t CreateFont(const LOGFONT& font);
    /// A handle from the Create operations, or a stock object with its flag.
    void SelectObject(std::uint32_t handle);

    // Drawing, in logical coordinates.
    void MoveTo(POINT point);
    void LineTo(POINT point);
    void Rectangle(const RECT& box);
    void RoundRect(const RECT& box, std::int32_t cornerWidth, std::int32_t cornerHeight);
    void Ellipse(const RECT& box);
    void Polygon(std::span<const POINT> points);
    void Polyline(std::span<const POINT> points);
    void PolyBezier(std::span<const POINT> points);

    /// `advances` are the distances from each character to the next, one per UTF-16 unit, or none.
    void ExtTextOut(POINT reference, std::uint32_t options, const RECT& rect, CStringView text,
                    std::span<const std::int32_t> advances);

    /// `dib` is a packed device-independent bitmap: info header, colour table, bits.
    void StretchDIBits(const RECT& target, CByteView dib, std::uint32_t rasterOp);

    /// Records another metafile, its frame stretched over the rectangle and clipped to it, in a state of its own
    /// that it leaves as it found it. Throws CMetafileError for a damaged metafile.
    void EmbedMetafile(const RECT& target, CByteView emf);

    void GdiComment(CByteView data);
    /// Makes the area a hyperlink to the address, for the back ends that can hold one.
    void LinkComment(const RECT& area, CStringView address);

    /// Writes the end record and completes the header.
    CByteArray Finish();

private:
    static constexpr std::uint32_t kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11;
    static constexpr std::uint32_t kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetTextAlign = 22,
                                   kSetTextColor = 24, kSetBkColor = 25;

    struct CEmbedding;
    void BeginEmbedding(const RECT& target, CEmbedding& embedding);
    void EmbedRecord(const CEmfRecord& record, CEmbedding& embedding);
    void EndEmbedding(CEmbedding& embedding);
    void SetWorldTransform(const CAffine& transform);

    /// The format counts its objects in 16 bits.
    static constexpr std::uint64_t kMostHandles = 65535;

    void AddEmptyRecord(std::uint32_t type) { EndRecord(BeginRecord(type)); }
    void AddValueRecord(std::uint32_t type, std::uint32_t value);
    void AddPairRecord(std::uint32_t type, std::int32_t x, std::int32_t y);
    void AddPolyRecord(std::uint32_t type, std::span<const POINT> points);
    void AddBoxRecord(std::uint32_t type, const RECT& box);
    std::size_t BeginRecord(std::uint32_t type);
    void EndRecord(std::size_t start);
    std::uint32_t TakeHandle();
    void AppendRect(const RECT& rect);

    CByteArray m_bytes;
    std::uint32_t m_nRecords = 0;
    std::uint32_t m_nHandles = 1; ///< index 0 is the metafile itself
    CDeviceMapping m_mapping;     ///< as the recorded records leave it
};
