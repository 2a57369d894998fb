#include "platform/global_memory.h"

#include <new>

struct CGlobalBlock
{
    CByteArray bytes;
};

HGLOBAL GlobalAlloc(std::size_t size)
{
    try
    {
        return new CGlobalBlock{CByteArray(size)};
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

std::size_t GlobalSize(HGLOBAL block)
{
    return block ? block->bytes.size() : 0;
}

std::uint8_t* GlobalLock(HGLOBAL block)
{
    return block ? block->bytes.data() : nullptr;
}

void GlobalUnlock(HGLOBAL) {}

void GlobalFree(HGLOBAL block)
{
    delete block;
}
