// Failures as exceptions, and the system's words for them.
#pragma once

#include "platform/types.h"

#include <stdexcept>

/// A failure whose message is fit to show to the user.
class CException : public std::runtime_error
{
public:
    explicit CException(CStringView message);
};

class CFileException : public CException
{
public:
    CFileException(int systemError, CStringView path);

    int GetSystemError() const { return m_nSystemError; }

private:
    int m_nSystemError;
};

/// The message of any exception, cut to 256 characters.
CString GetErrorMessage(const std::exception& exception);

/// The error code that this thread's last failed system call left.
int GetLastSystemError();

/// Clears this thread's error code, so that GetLastSystemError afterwards tells only what later calls left.
void ClearLastSystemError();

/// The message of a CFileException for the code and the path, as GetErrorMessage gives it.
CString GetFileErrorMessage(int systemError, CStringView path);

/// The system's message for the code, or the code in hexadecimal when it has none.
CString GetSystemErrorText(int systemError);
