#pragma once

#include "frame/property_list.h"

/// The geometry of a page. Every pair is (horizontal, vertical).
struct CPageInfo
{
    bool isPhysicalPage = true;
    CPoint resolution; ///< dots per inch
    CPoint printablePixels, physicalPixels, offsetPixels;
    int paperFormat = 0;
    int projectType = 0;

    // Derived. A page without a resolution or a physical size leaves these as the page before it had them.
    CPoint physicalInches, physicalTwips, physicalSCM;
    CPoint printableTwips;
    CPoint offsetInches, offsetTwips, offsetSCM;
    bool isLandscape = false;

    /// From the "PageInfo" list of a page.
    void Read(const CPropertyNode& node);
};
