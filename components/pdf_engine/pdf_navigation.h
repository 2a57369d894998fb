// How a viewer leads through a finished document: bookmarks, the transition from page to page, the first view.
#pragma once

#include "components/pdf_engine/pdf_settings.h"

class QPDF;

void SetNavigation(QPDF& pdf, const CPdfNavigation& navigation);
