// How the JPEG library reports a damaged or unwritable picture: by a jump back to the caller.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

/// Set `jump` with setjmp and `manager.error_exit` to JumpOut; an error then returns there through longjmp.
struct CJpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

inline void JumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CJpegError*>(info->err)->jump, 1);
}
