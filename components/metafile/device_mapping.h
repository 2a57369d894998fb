// How a device context maps logical units onto its device: the mapping mode, the window and the viewport, and the
// world transform, with the rules by which GDI changes them. The player keeps one for the metafile it plays, and
// the embedder one for a metafile that it records into another.
#pragma once

#include "components/metafile/emf_reader.h"
#include "components/metafile/metafile_backend.h"

/// The reference device of a metafile: its size in pixels and in millimetres.
struct CDeviceResolution
{
    double pixelsX = 1, pixelsY = 1, millimetresX = 1, millimetresY = 1;

    static CDeviceResolution Of(const CEmfHeader& header)
    {
        return {double(header.deviceWidth), double(header.deviceHeight), header.deviceWidthMm, header.deviceHeightMm};
    }

    double PixelsPerMmX() const { return pixelsX / millimetresX; }
    double PixelsPerMmY() const { return pixelsY / millimetresY; }
};

struct CDeviceMapping
{
    int mapMode = 1; ///< MapMode::Text
    CPointF windowOrg, viewportOrg;
    CPointF windowExt{1, 1}, viewportExt{1, 1};
    CAffine world;

    /// Logical units to device pixels: the world transform first, then the window-to-viewport mapping.
    CAffine LogicalToDevice() const;

    /// Applies a mapping record. False for any other record, and for one that GDI would refuse (then nothing changes).
    bool Apply(const CEmfRecord& record, const CDeviceResolution& device);

private:
    void SetMapMode(int mode, const CDeviceResolution& device);
    void SetExtent(CPointF& extent, CPointF given, const CDeviceResolution& device);
    void FitIsotropic(const CDeviceResolution& device);
    void ModifyWorld(const CEmfRecord& record);
};

/// Whether a record changes only the mapping.
bool IsMappingRecord(std::uint32_t type);
