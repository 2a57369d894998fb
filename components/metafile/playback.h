// The player's inner state while one metafile plays: the device context as GDI keeps it, and its objects.
#pragma once

#include "components/metafile/device_mapping.h"
#include "components/metafile/metafile_player.h"

#include <memory>
#include <variant>

/// The ordered rectangle: GDI accepts the corners in any order.
inline RECT Normalise(const RECT& box)
{
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

struct CGdiPen
{
    std::uint32_t style = 0;
    double width = 0; ///< in logical units; 0 for a cosmetic pen, one device pixel wide
    COLORREF color = kBlack;
    std::vector<double> userDashes = {};
};

struct CGdiBrush
{
    std::uint32_t style = 0;
    COLORREF color = kBlack;
    std::uint32_t hatch = 0;
    std::shared_ptr<const CMetaImage> pattern = {};
};

struct CGdiFont
{
    LOGFONT font;
};

using CGdiObject = std::variant<CGdiPen, CGdiBrush, CGdiFont>;

/// The format counts its objects in 16 bits.
constexpr std::size_t kMostObjects = 65536;

struct CGdiState
{
    CDeviceMapping mapping;

    std::shared_ptr<const CGdiObject> pen, brush, font;
    COLORREF textColor = kBlack, bkColor = kWhite;
    int bkMode = 2;
    std::uint32_t textAlign = 0;
    int polyFillMode = 1;
    int arcDirection = 1; ///< 1 counter-clockwise, 2 clockwise
    double miterLimit = 10;
    CPointF position; ///< the current position, in logical units
    /// Logical units that the next texts without advances spread over their breaks, and how many breaks.
    std::pair<std::int32_t, std::int32_t> justification = {0, 0};

    std::vector<CMetaPath> clip;  ///< on the page
    std::size_t metaClipSize = 0; ///< how many of the clip's first areas make the meta region
};

struct CTextRecord;
struct CTextAxes;
struct CBlit;
struct CVertex;

class CPlayback
{
public:
    CPlayback(IMetafileBackend& backend, const CEmfHeader& header, const CMetafilePlayer::CommentResolver& resolver);

    void PlayAll(CEmfReader& reader, int depth = 0);

private:
    void Play(const CEmfRecord& record, int depth);
    bool PlayMapping(const CEmfRecord& record);
    bool PlaySavedState(const CEmfRecord& record);
    bool PlayAttribute(const CEmfRecord& record);
    bool PlayObject(const CEmfRecord& record);
    bool PlayShape(const CEmfRecord& record);
    /// A closed or open shape, drawn at once or added to the path being recorded.
    void DrawShape(CMetaPath path, bool closed);
    CMetaPath RoundRectPath(const RECT& box, std::int32_t cornerWidth, std::int32_t cornerHeight);
    void PlayArc(const CEmfRecord& record);
    void PlayAngleArc(const CEmfRecord& record);
    void PlayLineTo(POINT to);
    void PlayFloodFill(const CEmfRecord& record);
    bool PlayPoly(const CEmfRecord& record);
    bool PlayPath(const CEmfRecord& record);
    bool PlayClip(const CEmfRecord& record);
    bool PlayBitmap(const CEmfRecord& record);
    void PaintWithoutSource(const CBlit& blit);
    std::optional<CMetaImage> DecodeSourcePart(const CBlit& blit) const;
    void ApplyOperation(const CBlit& blit, CMetaImage& part, std::int64_t left, std::int64_t top) const;
    void DrawSourcePart(const CBlit& blit, const CMetaImage& part);
    bool PlayGradient(const CEmfRecord& record);
    void ShadeRectangle(const CVertex& from, const CVertex& to, bool isVertical);
    void ShadeTriangle(const CVertex& a, const CVertex& b, const CVertex& c);
    bool PlayText(const CEmfRecord& record);
    void DrawTextRecord(const CTextRecord& text);
    CTextAxes TextAxes() const;
    bool ChooseRunFont(CTextRun& run, const CTextAxes& axes) const;
    /// True when the run is justified, and its words are drawn one by one.
    bool SpaceRun(CTextRun& run, const CTextRecord& text, const CTextAxes& axes);
    /// Places the run by the alignment; answers the baseline's direction (cosine, sine).
    CPointF AlignRun(CTextRun& run, const CTextRecord& text, const CTextMetrics& metrics, const CTextAxes& axes);
    void DrawRun(const CTextRun& run, CPointF direction, bool isJustified);
    void FillTextCell(const CTextRun& run, const CTextMetrics& metrics, CPointF direction);
    void PlayComment(const CEmfRecord& record, int depth);
    void PlayLink(const CEmfRecord& record);

    // Mapping.
    void UpdateTransform();
    CAffine DeviceToPage() const;
    CPointF ToPage(CPointF logical) const { return m_transform.Apply(logical); }
    CPointF ToPage(POINT logical) const { return ToPage(CPointF{double(logical.x), double(logical.y)}); }
    double LogicalToPageScale() const;

    // Objects.
    void Select(std::uint32_t index);
    void Store(std::uint32_t index, CGdiObject object);
    std::shared_ptr<const CGdiObject> Stock(std::uint32_t index) const;

    // Drawing.
    void FillAndStroke(CMetaPath path, bool fill, bool stroke);
    /// How the brush fills; none for a brush that paints nothing.
    std::optional<CFillStyle> MakeFill(const CGdiBrush& brush) const;
    void FillWith(const CMetaPath& path, const CGdiBrush& brush);
    void FillRect(const CMetaPath& path, COLORREF color);
    std::optional<CStrokeStyle> MakeStroke() const;
    void ApplyClip();
    void AddArc(CMetaPath& path, const RECT& given, POINT startPoint, POINT endPoint, bool lineToStart);
    void AddLogicalArc(CMetaPath& path, CPointF centre, double rx, double ry, double start, double sweep,
                       bool lineToStart);
    CMetaPath EllipsePath(const RECT& given) const;
    CMetaPath RectPath(const RECT& box) const;
    CMetaPath RegionPath(const CEmfRecord& record, std::size_t offset, std::size_t size) const;
    void Clip(std::uint32_t mode, std::optional<CMetaPath> area);

    /// Drawing goes into the path between its begin and end records.
    CMetaPath& Target() { return m_bInPath ? m_path : m_scratch; }

    IMetafileBackend& m_backend;
    const CEmfHeader& m_header;
    const CMetafilePlayer::CommentResolver& m_resolver;

    CGdiState m_state;
    std::vector<CGdiState> m_savedStates;
    std::vector<std::shared_ptr<const CGdiObject>> m_objects;
    CAffine m_transform; ///< logical units to the page
    CMetaPath m_path, m_scratch;
    bool m_bInPath = false;
    bool m_bClipChanged = true;
};
