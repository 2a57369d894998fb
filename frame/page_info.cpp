#include "frame/page_info.h"

void CPageInfo::Read(const CPropertyNode& node)
{
    constexpr int kLandscape = 2;

    isPhysicalPage = node.GetBool(u"bPhysPage", true);
    resolution = {node.GetInt(u"nPixelsPerInchX", -1), node.GetInt(u"nPixelsPerInchY", -1)};
    printablePixels = {node.GetInt(u"nPixelsX"), node.GetInt(u"nPixelsY")};
    physicalPixels = {node.GetInt(u"nPixelsPhysicalX", -1), node.GetInt(u"nPixelsPhysicalY", -1)};
    offsetPixels = {node.GetInt(u"nPixelsOffsetX"), node.GetInt(u"nPixelsOffsetY")};
    offsetPixels = {std::abs(offsetPixels.x), std::abs(offsetPixels.y)};
    paperFormat = node.GetInt(u"nPaperFormat");
    projectType = node.GetInt(u"ProjectType");
    if (resolution.x <= 0 || resolution.y <= 0 || physicalPixels.x <= 0 || physicalPixels.y <= 0)
        return;

    const auto convert = [this](const CPoint& pixels, std::int64_t unitsPerInch) -> CPoint {
        return {pixels.x * unitsPerInch / resolution.x, pixels.y * unitsPerInch / resolution.y};
    };
    physicalInches = convert(physicalPixels, 1);
    physicalTwips = convert(physicalPixels, kTwipsPerInch);
    physicalSCM = convert(physicalPixels, kScmPerInch);
    printableTwips = convert(printablePixels, kTwipsPerInch);
    offsetInches = convert(offsetPixels, 1);
    offsetTwips = convert(offsetPixels, kTwipsPerInch);
    offsetSCM = convert(offsetPixels, kScmPerInch);
    isLandscape = node.GetInt(u"nOrientation") == kLandscape;
}
