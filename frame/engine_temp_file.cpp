#include "frame/engine_temp_file.h"

#include "api/host_module.h"
#include "platform/errors.h"
#include "platform/paths.h"

CString CreateEngineTempFile(LPCWSTR extension)
{
    char16_t path[MAX_PATH] = {};
    HostGetTempFileName(u"rvex", extension, path, MAX_PATH, nullptr);
    if (const int error = GetLastSystemError(); path[0] == 0)
        throw CFileException(error, GetTempDirectory());
    return path;
}
