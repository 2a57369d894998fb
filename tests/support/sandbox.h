// A test's own corner of the machine, and the programs that it runs there. Texts and paths are UTF-8.
#pragma once

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using Strings = std::vector<std::string>;

struct CCommandResult
{
    int status = -1;
    std::string out, err;
};

/// Gives each test a new folder, which also holds its temporary folder, its settings and its registry.
class CSandboxTest : public testing::Test
{
protected:
    CSandboxTest();
    ~CSandboxTest() override;

    /// The full path of a name in the test's folder.
    std::string Path(const std::string& name = {}) const { return m_folder / name; }

    /// Writes a file into the test's folder, with its parent folders, and answers its path.
    std::string Write(const std::string& name, std::string_view content) const;
    std::string Read(const std::string& name) const;

    /// The sorted names in a folder; none when it is missing. The temporary folder is "tmp".
    Strings List(const std::string& folder) const;

    /// Runs a program with the test's folder as its working folder.
    CCommandResult RunCommand(const Strings& words, const std::string& input = {}) const;

    /// The standard output of a program that has to succeed.
    std::string OutputOf(const Strings& words) const;

    /// The same for a script, run by the system's Python, for which the readers are installed.
    std::string Python(const std::string& script, const Strings& arguments = {}) const;

    /// The command that runs Chromium without a window, with a profile of the test's own, on these arguments.
    Strings HeadlessChromium(const Strings& arguments) const;

    /// Until the end of the test.
    void SetEnvironment(const std::string& name, const std::string& value);
    void SetRegistry(std::string_view content) const { Write("registry.ini", content); }

    /// A copy of this build's programs and modules in a folder of the test's, without the files named; answers the
    /// folder. A module that looks for another beside itself finds it missing there.
    std::string CopyBuildWithout(const std::string& folder, const Strings& leftOut) const;

    /// Puts a shell script of that name first in PATH.
    void InstallProgram(const std::string& name, const std::string& script);

    /// A viewer that notes what it was asked to open, and what it noted; nobody waits for a viewer, so this does.
    void InstallViewer();
    std::string WaitForOpened() const;

private:
    std::filesystem::path m_folder;
    std::map<std::string, std::optional<std::string>> m_mapSavedEnvironment;
};

/// A full disk, for as long as it lives: no file can grow beyond that many bytes.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(std::size_t bytes);
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
    ~CFileSizeLimit();

private:
    rlimit m_previous{};
};

/// The processor time that the calling thread has spent: a measure of the work done, which a loaded machine does not
/// stretch as it stretches the time on the clock.
std::chrono::nanoseconds ThreadCpuTime();

/// A file of the project's tree, such as "samples/report.json".
std::string SourcePath(const std::string& name);

/// A program or module of this build, such as "rvexport".
std::string BinaryPath(const std::string& name);
