/*
 * Builds exception messages from UTF-16 text and system error codes; they are stored as UTF-8, as
 * std::runtime_error needs, and turned back when shown.
 */
#include "platform/errors.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cerrno>
#include <cstring>

CException::CException(CStringView message) : std::runtime_error(ToUtf8(message)) {}

// The cause comes first so that it survives when a long path is cut off.
CFileException::CFileException(int systemError, CStringView path)
    : CException(Format(u"%s: %s", GetSystemErrorText(systemError), FromUtf8(ToNativePath(path)))),
      m_nSystemError(systemError)
{
}

CString GetErrorMessage(const std::exception& exception)
{
    constexpr std::size_t kLongestMessage = 256;
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return u"Out of memory.";
    // Cutting after decoding counts UTF-16 units, so no UTF-8 sequence is split.
    return FromUtf8(exception.what()).substr(0, kLongestMessage);
}

int GetLastSystemError()
{
    return errno;
}

void ClearLastSystemError()
{
    errno = 0;
}

CString GetFileErrorMessage(int systemError, CStringView path)
{
    return GetErrorMessage(CFileException(systemError, path));
}

CString GetSystemErrorText(int systemError)
{
    const char* text = strerrordesc_np(systemError);
    // An unknown code has no description; 4096, for instance, would show as 0x00001000.
    return text ? FromUtf8(text) : Format(u"0x%08lx", systemError);
}
