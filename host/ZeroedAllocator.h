// An allocator of zeroed memory that its containers do not clear again: a
// new vector of samples, sized once ahead of its writes, reads as zero
// where nothing was written, yet costs no pass over it. (Grown again within
// its capacity, it would keep what the shrunk-off elements held.) Large blocks come as fresh pages,
// which the system hands out zeroed, so calloc clears nothing itself.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

template <typename T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        void* memory = std::calloc(count == 0 ? 1 : count, sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, std::size_t) noexcept { std::free(pointer); }

    // Elements added without a value keep the zeros they were given.
    template <typename U>
    void construct(U* pointer) noexcept
    {
        ::new (static_cast<void*>(pointer)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* pointer, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(pointer)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
    friend bool operator!=(const ZeroedAllocator&, const ZeroedAllocator&) { return false; }
};
