// The English resource module. Each file of this folder adds one table of texts, icons and dialog templates.
#pragma once

#include "platform/resources.h"

/// Adds its table to the module while the module is being loaded. No id may appear in two tables.
struct CResourceSet
{
    explicit CResourceSet(const CResourceTable& table);
};

/// A sheet of paper with a band in the format's colour.
CIconResource SheetIcon(int id, COLORREF accent);

/// The colour-depth list, the resolution list and the quality slider with its label, followed by the dialog's own
/// controls. The slider and its label form the named group.
std::vector<CControlTemplate> WithPictureControls(CStringView jpegGroup, std::vector<CControlTemplate> ownControls);
