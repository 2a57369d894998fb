/*
 * Gives a test its folder and environment, undoes both afterwards, and runs programs there through
 * the shell. SetEnvironment saves the earlier value of a variable it changes, and the destructor
 * puts these back before it deletes the folder. Commands take their input from a file in the
 * folder and leave output and errors in two others, which RunCommand reads back. OutputOf, and
 * Python through it, also expect success.
 */
#include "tests/support/sandbox.h"

#include <thread>

#include "platform/library.h"
#include "platform/paths.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string QuoteForShell(const std::string& word)
{
    std::string quoted = "'";
    // Inside single quotes only the quote itself is special: it closes them, adds an escaped quote
    // and opens them again, so it's becomes 'it'\''s'.
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "' ";
}
} // namespace

CSandboxTest::CSandboxTest()
{
    // mkdtemp replaces the six X in place, hence a string that can be changed. The folder is made
    // before TMPDIR is set, since temp_directory_path reads that variable.
    std::string pattern = fs::temp_directory_path() / "ravora-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create " + pattern);
    m_folder = fs::canonical(pattern);
    fs::create_directory(m_folder / "tmp");
    SetEnvironment("TMPDIR", Path("tmp"));
    SetEnvironment("XDG_CONFIG_HOME", Path("config"));
    SetEnvironment("RAVORA_REGISTRY", Path("registry.ini"));
}

CSandboxTest::~CSandboxTest()
{
    // A variable that was not set before is removed, not left empty.
    for (const auto& [name, value] : m_mapSavedEnvironment)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void CSandboxTest::SetEnvironment(const std::string& name, const std::string& value)
{
    const char* previous = std::getenv(name.c_str());
    // Only the first call for a name saves a value, so after several changes the original returns.
    // It is copied before setenv, which may overwrite what getenv pointed to.
    m_mapSavedEnvironment.try_emplace(name, previous ? std::optional<std::string>(previous) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
}

void CSandboxTest::InstallProgram(const std::string& name, const std::string& script)
{
    fs::permissions(Write("programs/" + name, "#!/bin/sh\n" + script + "\n"), fs::perms::owner_all);
    SetEnvironment("PATH", Path("programs") + ":" + std::getenv("PATH"));
}

void CSandboxTest::InstallViewer()
{
    // Renamed into place whole, so that a reader never sees half of it.
    InstallProgram("xdg-open", "echo \"$1\" > '" + Path("opened.tmp") + "' && mv '" + Path("opened.tmp") + "' '" +
                                   Path("opened.txt") + "'");
}

std::string CSandboxTest::WaitForOpened() const
{
    // A viewer that starts notes what it opens at once, and the wait ends then. The limit only ends a wait for one
    // that never starts; it is long, since a loaded machine can take seconds to start a shell.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!fs::exists(Path("opened.txt")) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // When the limit has passed without a file, Read fails the test and answers an empty text.
    std::string opened = Read("opened.txt");
    // With the old note gone, the next wait ends only for a newly opened file.
    fs::remove(Path("opened.txt"));
    return opened;
}

std::chrono::nanoseconds ThreadCpuTime()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
}

std::string CSandboxTest::Write(const std::string& name, std::string_view content) const
{
    fs::create_directories(fs::path(Path(name)).parent_path());
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // the path is answered.
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
}

std::string CSandboxTest::Read(const std::string& name) const
{
    std::ifstream file(Path(name), std::ios::binary);
    EXPECT_TRUE(file) << name << " cannot be read";
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

Strings CSandboxTest::List(const std::string& folder) const
{
    Strings names;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(Path(folder), missing))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

CCommandResult CSandboxTest::RunCommand(const Strings& words, const std::string& input) const
{
    // exec puts the program in the shell's place, so its own end is what the status shows: exit 3
    // gives 3, and death by a signal gives -1 instead of a shell's 128 plus the signal number.
    std::string command = "cd " + QuoteForShell(Path()) + "&& exec ";
    for (const std::string& word : words)
        command += QuoteForShell(word);
    Write(".stdin", input);
    const int status = std::system((command + "<.stdin >.stdout 2>.stderr").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".stdout"), Read(".stderr")};
}

std::string CSandboxTest::OutputOf(const Strings& words) const
{
    const CCommandResult result = RunCommand(words);
    EXPECT_EQ(result.status, 0) << words.front() << " failed:\n" << result.out << result.err;
    return result.out;
}

std::string CSandboxTest::Python(const std::string& script, const Strings& arguments) const
{
    Strings words{"/usr/bin/python3", "-X", "utf8", "-c", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return OutputOf(words);
}

Strings CSandboxTest::HeadlessChromium(const Strings& arguments) const
{
    Strings command{"chromium",
                    "--headless",
                    "--disable-gpu",
                    "--disable-quic",
                    "--no-first-run",
                    "--disable-background-networking",
                    "--disable-component-update",
                    "--disable-sync",
                    "--user-data-dir=" + Path("chromium")};
    // Chromium refuses its sandbox to the superuser.
    if (geteuid() == 0)
        command.push_back("--no-sandbox");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

CFileSizeLimit::CFileSizeLimit(std::size_t bytes)
{
    // By default this signal ends the process; ignored, it leaves the write to fail with an error
    // that the code under test can meet.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    // Only the soft limit drops. A process without privileges could not raise a lowered hard limit
    // again, and the destructor has to restore it.
    const rlimit limit{bytes, m_previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

CFileSizeLimit::~CFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
}

std::string CSandboxTest::CopyBuildWithout(const std::string& folder, const Strings& leftOut) const
{
    const fs::path copy = Path(folder);
    fs::create_directories(copy);
    for (const auto& entry : fs::directory_iterator(fs::path(BinaryPath("rvexport")).parent_path()))
    {
        const std::string name = entry.path().filename();
        // copy_file throws for a file that already exists, so each copy needs a new folder.
        if (entry.is_regular_file() && !name.ends_with("_tests") && std::ranges::count(leftOut, name) == 0)
            fs::copy_file(entry.path(), copy / name);
    }
    return copy;
}

std::string SourcePath(const std::string& name)
{
    return fs::path(RAVORA_SOURCE_DIR) / name;
}

std::string BinaryPath(const std::string& name)
{
    return ToNativePath(GetFolderFromPath(GetProgramFileName())) + name;
}
