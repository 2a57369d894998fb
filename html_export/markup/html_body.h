#pragma once

#include "platform/types.h"

/// What stands between the body's start and end tags, when the text has both in upper, lower or title case;
/// otherwise the text as it is.
CString ExtractHtmlBody(CStringView html);
