#include "components/metafile/device_mapping.h"

#include "components/metafile/emf_format.h"

#include <cmath>

namespace
{
/// A transform that GDI would refuse, because it is not finite or squeezes everything into a line, is none.
std::optional<CAffine> ReadTransform(const CEmfRecord& record)
{
    const CAffine transform{record.F32(8),  record.F32(12), record.F32(16),
                            record.F32(20), record.F32(24), record.F32(28)};
    const double values[] = {transform.xx, transform.yx, transform.xy, transform.yy, transform.dx, transform.dy};
    if (!std::all_of(std::begin(values), std::end(values), [](double value) { return std::isfinite(value); }) ||
        transform.Determinant() == 0)
        return std::nullopt;
    return transform;
}

/// The millimetres of one logical unit in each of the fixed mapping modes.
std::optional<double> FixedUnit(int mode)
{
    switch (mode)
    {
    case MapMode::LoMetric:
        return 0.1;
    case MapMode::HiMetric:
        return 0.01;
    case MapMode::LoEnglish:
        return 0.254;
    case MapMode::HiEnglish:
        return 0.0254;
    case MapMode::Twips:
        return 25.4 / 1440;
    default:
        return std::nullopt;
    }
}

bool IsScalable(int mode)
{
    return mode == MapMode::Isotropic || mode == MapMode::Anisotropic;
}
} // namespace

bool IsMappingRecord(std::uint32_t type)
{
    switch (type)
    {
    case Emr::SetMapMode:
    case Emr::SetWindowExtEx:
    case Emr::SetWindowOrgEx:
    case Emr::SetViewportExtEx:
    case Emr::SetViewportOrgEx:
    case Emr::ScaleViewportExtEx:
    case Emr::ScaleWindowExtEx:
    case Emr::SetWorldTransform:
    case Emr::ModifyWorldTransform:
        return true;
    default:
        return false;
    }
}

CAffine CDeviceMapping::LogicalToDevice() const
{
    const double sx = viewportExt.x / windowExt.x, sy = viewportExt.y / windowExt.y;
    const CAffine pageToDevice{sx, 0, 0, sy, viewportOrg.x - windowOrg.x * sx, viewportOrg.y - windowOrg.y * sy};
    return pageToDevice.After(world);
}

void CDeviceMapping::SetMapMode(int mode, const CDeviceResolution& device)
{
    if (mode < MapMode::Text || mode > MapMode::Anisotropic)
        return;
    // A fixed mode brings its own extents, the device's size in its units against its size in pixels, with y
    // growing upwards; the isotropic mode starts from those of LoMetric, and the anisotropic one keeps whatever
    // extents there are. Their sizes matter to the isotropic fitting that follows.
    const std::optional<double> unit = FixedUnit(mode == MapMode::Isotropic ? MapMode::LoMetric : mode);
    if (mode == MapMode::Text)
        windowExt = viewportExt = {1, 1};
    else if (unit)
    {
        windowExt = {device.millimetresX / *unit, device.millimetresY / *unit};
        viewportExt = {device.pixelsX, -device.pixelsY};
    }
    mapMode = mode;
}

void CDeviceMapping::SetExtent(CPointF& extent, CPointF given, const CDeviceResolution& device)
{
    // Outside the two scalable modes GDI keeps the extents that the mode fixes; an extent of nothing it refuses.
    if (!IsScalable(mapMode) || given.x == 0 || given.y == 0 || !std::isfinite(given.x) || !std::isfinite(given.y))
        return;
    extent = given;
    FitIsotropic(device);
}

void CDeviceMapping::FitIsotropic(const CDeviceResolution& device)
{
    if (mapMode != MapMode::Isotropic)
        return;
    // A logical unit is to be as long on the device across as down, in millimetres: the viewport shrinks along the
    // axis whose unit is longer, and each axis keeps its direction.
    const double mmX = std::abs(viewportExt.x / windowExt.x) / device.PixelsPerMmX();
    const double mmY = std::abs(viewportExt.y / windowExt.y) / device.PixelsPerMmY();
    if (mmX > mmY)
        viewportExt.x *= mmY / mmX;
    else if (mmY > mmX)
        viewportExt.y *= mmX / mmY;
}

void CDeviceMapping::ModifyWorld(const CEmfRecord& record)
{
    constexpr std::uint32_t kIdentity = 1, kLeftMultiply = 2, kRightMultiply = 3, kSet = 4;
    const std::uint32_t mode = record.U32(32);
    if (mode == kIdentity)
    {
        world = {};
        return;
    }
    const std::optional<CAffine> given = ReadTransform(record);
    if (!given)
        return;
    if (mode == kLeftMultiply) // the given transform first, then the present one
        world = world.After(*given);
    else if (mode == kRightMultiply)
        world = given->After(world);
    else if (mode == kSet)
        world = *given;
}

bool CDeviceMapping::Apply(const CEmfRecord& record, const CDeviceResolution& device)
{
    const auto pair = [&](std::size_t offset) {
        return CPointF{double(record.I32(offset)), double(record.I32(offset + 4))};
    };
    switch (record.GetType())
    {
    case Emr::SetMapMode:
        SetMapMode(record.I32(8), device);
        return true;
    case Emr::SetWindowExtEx:
        SetExtent(windowExt, pair(8), device);
        return true;
    case Emr::SetViewportExtEx:
        SetExtent(viewportExt, pair(8), device);
        return true;
    case Emr::SetWindowOrgEx:
        windowOrg = pair(8);
        return true;
    case Emr::SetViewportOrgEx:
        viewportOrg = pair(8);
        return true;
    case Emr::ScaleViewportExtEx:
    case Emr::ScaleWindowExtEx:
    {
        CPointF& extent = record.GetType() == Emr::ScaleViewportExtEx ? viewportExt : windowExt;
        const double xDenominator = record.I32(12), yDenominator = record.I32(20);
        if (xDenominator != 0 && yDenominator != 0)
            SetExtent(extent, {extent.x * record.I32(8) / xDenominator, extent.y * record.I32(16) / yDenominator},
                      device);
        return true;
    }
    case Emr::SetWorldTransform:
        if (const std::optional<CAffine> given = ReadTransform(record))
            world = *given;
        return true;
    case Emr::ModifyWorldTransform:
        ModifyWorld(record);
        return true;
    default:
        return false;
    }
}
