// Other programs. They start from an argument vector, never through a shell, and share none of our standard streams.
#pragma once

#include "platform/types.h"

#include <optional>

/// Hands the file to the desktop's default program, without waiting for it. The working folder may be empty.
void ShellOpen(CStringView file, CStringView workingFolder);

/// Runs the program at that path to its end. Answers its exit status, or nothing when it could not be started.
std::optional<int> RunProgram(CStringView program, const std::vector<std::string>& arguments);
