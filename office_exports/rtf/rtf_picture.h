#pragma once

#include "frame/property_list.h"

/// An object's picture, in the form that was asked for.
class CRTFPicture
{
public:
    /// `properties` are the object's type-dependent ones.
    CRTFPicture(const CPropertyNode& properties, CByteView data) : m_properties(properties), m_data(data) {}

    /// The picture group. Throws CException for a bitmap that lacks its header.
    CString Write(int pictureCode) const;

private:
    CString WriteMetafile() const;
    CString WriteDib() const;

    CPropertyNode m_properties;
    CByteView m_data;
};
