// A page picture whose frame stands the other way round from its page.
#pragma once

#include "platform/types.h"

/// The header fields of an enhanced metafile that decide which way up its page stands.
class CEmfHeaderView
{
public:
    /// The bytes must outlive the view.
    explicit CEmfHeaderView(CByteArray& bytes) : m_bytes(bytes) {}

    bool IsValid() const;

    /// Wider than high, by its frame.
    bool IsLandscape() const;

    /// Exchanges the frame's right and bottom, and width and height of the reference device in pixels, millimetres
    /// and micrometres; the bounds and the frame's left and top stay.
    void SwapSides();

private:
    CByteArray& m_bytes;
};
