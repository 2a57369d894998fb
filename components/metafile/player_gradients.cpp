// Gradient fills: rectangles shaded along one axis, and triangles shaded between their corners. Back ends know
// pictures but not gradients, so each shape is drawn as a picture of its shading.
#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <cmath>

/// A corner of a shaded shape, in logical units, with its colour.
struct CVertex
{
    CPointF at;
    double red = 0, green = 0, blue = 0; ///< 0 to 255
};

namespace
{
/// The steps of a rectangle's shading: more than the eye tells apart.
constexpr std::int32_t kGradientSteps = 256;
/// A triangle's picture has a pixel per tenth of a millimetre on the page, and at most this many each way.
constexpr double kTrianglePixelsPerMm = 10;
constexpr double kLargestTriangleSide = 1024;

std::uint32_t Pixel(double red, double green, double blue)
{
    const auto channel = [](double value) { return std::uint32_t(std::clamp(std::lround(value), 0L, 255L)); };
    return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

std::vector<CVertex> ReadVertices(const CEmfRecord& record, std::uint32_t count)
{
    constexpr std::size_t kVertexSize = 16;
    const CByteView data = record.Span(36, count, kVertexSize);
    std::vector<CVertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const CByteView vertex = data.subspan(i * kVertexSize, kVertexSize);
        // The colours have 16 bits, of which devices show the upper eight.
        const auto channel = [&](std::size_t at) { return ReadLittleEndian<std::uint16_t>(vertex, at) / 256.0; };
        vertices[i] = {
            {double(ReadLittleEndian<std::int32_t>(vertex, 0)), double(ReadLittleEndian<std::int32_t>(vertex, 4))},
            channel(8),
            channel(10),
            channel(12)};
    }
    return vertices;
}
} // namespace

bool CPlayback::PlayGradient(const CEmfRecord& record)
{
    if (record.GetType() != Emr::GradientFill)
        return false;
    constexpr std::uint32_t kHorizontal = 0, kVertical = 1, kTriangles = 2;
    const std::uint32_t vertexCount = record.U32(24), shapeCount = record.U32(28), mode = record.U32(32);
    const std::vector<CVertex> vertices = ReadVertices(record, vertexCount);
    const std::size_t indexSize = mode == kTriangles ? 12 : 8;
    const CByteView shapes = record.Span(36 + 16 * std::size_t{vertexCount}, shapeCount, indexSize);
    const auto vertex = [&](std::size_t shape, std::size_t corner) -> const CVertex*
    {
        const std::uint32_t index = ReadLittleEndian<std::uint32_t>(shapes, shape * indexSize + 4 * corner);
        return index < vertices.size() ? &vertices[index] : nullptr;
    };
    for (std::size_t shape = 0; shape < shapeCount; ++shape)
    {
        if (mode == kTriangles)
        {
            const CVertex *a = vertex(shape, 0), *b = vertex(shape, 1), *c = vertex(shape, 2);
            if (a && b && c)
                ShadeTriangle(*a, *b, *c);
        }
        else if (mode == kHorizontal || mode == kVertical)
        {
            const CVertex *from = vertex(shape, 0), *to = vertex(shape, 1);
            if (from && to)
                ShadeRectangle(*from, *to, mode == kVertical);
        }
    }
    return true;
}

void CPlayback::ShadeRectangle(const CVertex& from, const CVertex& to, bool isVertical)
{
    CMetaImage ramp{isVertical ? 1 : kGradientSteps, isVertical ? kGradientSteps : 1, {}};
    for (std::int32_t step = 0; step < kGradientSteps; ++step)
    {
        const double t = (step + 0.5) / kGradientSteps;
        ramp.pixels.push_back(Pixel(from.red + t * (to.red - from.red), from.green + t * (to.green - from.green),
                                    from.blue + t * (to.blue - from.blue)));
    }
    // The colours run from the first corner to the second, whichever way that is.
    const double width = to.at.x - from.at.x, height = to.at.y - from.at.y;
    if (width == 0 || height == 0)
        return;
    const CAffine toLogical{width / ramp.width, 0, 0, height / ramp.height, from.at.x, from.at.y};
    ApplyClip();
    m_backend.DrawImage(ramp, m_transform.After(toLogical));
}

void CPlayback::ShadeTriangle(const CVertex& a, const CVertex& b, const CVertex& c)
{
    const double left = std::min({a.at.x, b.at.x, c.at.x}), right = std::max({a.at.x, b.at.x, c.at.x});
    const double top = std::min({a.at.y, b.at.y, c.at.y}), bottom = std::max({a.at.y, b.at.y, c.at.y});
    const double area = (b.at.x - a.at.x) * (c.at.y - a.at.y) - (c.at.x - a.at.x) * (b.at.y - a.at.y);
    if (area == 0 || !std::isfinite(area))
        return;
    // As many pixels as the triangle covers on the page, within bounds.
    const double scale = LogicalToPageScale() * kTrianglePixelsPerMm;
    const auto side = [&](double length)
    { return static_cast<std::int32_t>(std::clamp(std::ceil(length * scale), 1.0, kLargestTriangleSide)); };
    CMetaImage image{side(right - left), side(bottom - top), {}};
    image.pixels.assign(std::size_t(image.width) * image.height, 0);
    const double stepX = (right - left) / image.width, stepY = (bottom - top) / image.height;
    for (std::int32_t y = 0; y < image.height; ++y)
    {
        for (std::int32_t x = 0; x < image.width; ++x)
        {
            // Each pixel's centre in the triangle's own weights of its corners.
            const CPointF p{left + (x + 0.5) * stepX, top + (y + 0.5) * stepY};
            const double wa = ((b.at.x - p.x) * (c.at.y - p.y) - (c.at.x - p.x) * (b.at.y - p.y)) / area;
            const double wb = ((c.at.x - p.x) * (a.at.y - p.y) - (a.at.x - p.x) * (c.at.y - p.y)) / area;
            const double wc = 1 - wa - wb;
            constexpr double kEdge = -1e-9;
            if (wa < kEdge || wb < kEdge || wc < kEdge)
                continue;
            image.pixels[std::size_t(y) * image.width + x] =
                Pixel(wa * a.red + wb * b.red + wc * c.red, wa * a.green + wb * b.green + wc * c.green,
                      wa * a.blue + wb * b.blue + wc * c.blue);
        }
    }
    ApplyClip();
    m_backend.DrawImage(image, m_transform.After(CAffine{stepX, 0, 0, stepY, left, top}));
}
