#include "engine/host/report_file.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "platform/encoding.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
/// A folder of this process's own, in which the report names its pictures; it goes when the process ends.
class CReportFolder
{
public:
    CReportFolder()
    {
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "picture.png") << "not read, only found";
    }
    CReportFolder(const CReportFolder&) = delete;
    CReportFolder& operator=(const CReportFolder&) = delete;
    ~CReportFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path GetReportPath() const { return m_folder / "report.json"; }

private:
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("report-file-input-" + std::to_string(getpid()));
};
} // namespace

void ReadReportFile(CByteView input)
{
    static const CReportFolder folder;
    const std::filesystem::path path = folder.GetReportPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    try
    {
        CReportFile report(FromUtf8(path.string()));
        while (report.ReadPage())
        {
        }
    }
    catch (const CException&)
    {
        // A malformed report is refused with a message; that is what should happen.
    }
}
