#include "engine/host/report_file.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"

namespace
{
/// The folder in which the report names its pictures.
CInputFolder MakeReportFolder()
{
    CInputFolder folder("report-file-input");
    const std::string_view picture = "not read, only found";
    folder.Write("picture.png", CByteView(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.size()));
    return folder;
}
} // namespace

void ReadReportFile(CByteView input)
{
    static const CInputFolder folder = MakeReportFolder();
    const CString path = folder.Write("report.json", input);
    try
    {
        CReportFile report(path);
        while (report.ReadPage())
        {
        }
    }
    catch (const CException&)
    {
        // A malformed report is refused with a message; that is what should happen.
    }
}
