#include "components/spreadsheet/compound_files.h"

#include <gsf/gsf-utils.h>
#include <mutex>

void InitCompoundFiles()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });
}
