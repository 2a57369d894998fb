// The code characters that an export's report texts carry in place of a line break and a tab, as the job set them.
#pragma once

#include "html_export/markup/html_escaping.h"

class CRvxExporter;

CTextCodes GetTextCodes(const CRvxExporter& exporter);
