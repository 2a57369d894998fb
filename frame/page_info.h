#pragma once

#include "frame/property_list.h"

/// The geometry of a page. Every pair is (horizontal, vertical).
struct CPageGeometry
{
    CPoint resolution; ///< dots per inch
    CPoint printablePixels, physicalPixels, offsetPixels;
    int paperFormat = 0;
    int projectType = 0;

    // Derived. A page without a resolution or a physical size leaves these as the page before it had them.
    CPoint physicalInches, physicalTwips, physicalSCM;
    CPoint printableTwips;
    CPoint offsetInches, offsetTwips, offsetSCM;
    bool isLandscape = false;
};

/// The geometry of the page in hand. A copy keeps it beyond the page, and counts as a physical page's.
struct CPageInfo : CPageGeometry
{
    CPageInfo() = default;
    CPageInfo(const CPageInfo& page) : CPageGeometry(page) {}
    CPageInfo& operator=(const CPageInfo& page)
    {
        CPageGeometry::operator=(page);
        isPhysicalPage = true;
        return *this;
    }

    bool isPhysicalPage = true;

    /// From the "PageInfo" list of a page.
    void Read(const CPropertyNode& node);
};
