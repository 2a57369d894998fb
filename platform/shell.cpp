#include "platform/shell.h"

#include "platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/// The first word is the program: a path, or a name to look for in PATH.
std::optional<pid_t> Start(std::vector<std::string> words, const std::string& workingFolder)
{
    std::vector<char*> vector;
    vector.reserve(words.size() + 1);
    for (std::string& word : words)
        vector.push_back(word.data());
    vector.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t process = 0;
    const int error = posix_spawnp(&process, vector.front(), &actions, nullptr, vector.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? std::optional(process) : std::nullopt;
}
} // namespace

void ShellOpen(CStringView file, CStringView workingFolder)
{
    // Nobody waits for a viewer; those that have ended are collected when the next one starts.
    static std::mutex lock;
    static std::vector<pid_t> viewers;
    const std::lock_guard guard(lock);
    std::erase_if(viewers, [](pid_t viewer) { return waitpid(viewer, nullptr, WNOHANG) != 0; });

    // A full path can be taken neither for an option nor for a web address.
    if (const auto viewer = Start({"xdg-open", ToNativePath(GetFullPathName(file))}, ToNativePath(workingFolder)))
        viewers.push_back(*viewer);
}

std::optional<int> RunProgram(CStringView program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{ToNativePath(GetFullPathName(program))};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const auto process = Start(std::move(words), {});
    if (!process)
        return std::nullopt;
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(*process, &status, 0));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
