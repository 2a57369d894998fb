#pragma once

#include "platform/com.h"

// Slots come in blocks, because GCC takes exponential time over a chain of hundreds of base classes.
// clang-format off
#define RAVORA_1_SLOT(name) virtual HRESULT name(SlotBlock*) { return E_NOTIMPL; }
#define RAVORA_4_SLOTS(name) RAVORA_1_SLOT(name##0) RAVORA_1_SLOT(name##1) RAVORA_1_SLOT(name##2) RAVORA_1_SLOT(name##3)
#define RAVORA_16_SLOTS(name) RAVORA_4_SLOTS(name##0) RAVORA_4_SLOTS(name##1) RAVORA_4_SLOTS(name##2) RAVORA_4_SLOTS(name##3)
#define RAVORA_64_SLOTS(name) RAVORA_16_SLOTS(name##0) RAVORA_16_SLOTS(name##1) RAVORA_16_SLOTS(name##2) RAVORA_16_SLOTS(name##3)

// The parameter's type differs from block to block, so that no slot overrides an earlier one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
template <class Base, int Size> class SlotBlock;
template <class Base> class SlotBlock<Base, 1> : public Base { RAVORA_1_SLOT(Slot) };
template <class Base> class SlotBlock<Base, 4> : public Base { RAVORA_4_SLOTS(Slot) };
template <class Base> class SlotBlock<Base, 16> : public Base { RAVORA_16_SLOTS(Slot) };
template <class Base> class SlotBlock<Base, 64> : public Base { RAVORA_64_SLOTS(Slot) };
#pragma GCC diagnostic pop
// clang-format on

template <class Base, int Count>
struct WithSlots
{
    static constexpr int kBlock = Count >= 64 ? 64 : Count >= 16 ? 16 : Count >= 4 ? 4 : 1;
    using Type = typename WithSlots<SlotBlock<Base, kBlock>, Count - kBlock>::Type;
};

template <class Base>
struct WithSlots<Base, 0>
{
    using Type = Base;
};

/// `Base` followed by `Count` operations that nobody here calls, so that the next one lands in its slot.
template <class Base, int Count>
using ReservedSlots = typename WithSlots<Base, Count>::Type;
