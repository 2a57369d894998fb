#include "platform/debug_output.h"

namespace
{
std::function<void(CStringView)> g_listener;
}

void OutputDebugString(CStringView line)
{
    if (g_listener)
        g_listener(line);
}

void SetDebugOutputListener(std::function<void(CStringView)> listener)
{
    g_listener = std::move(listener);
}
