// An allocator whose containers default-initialise the elements they add,
// so a vector of samples sized ahead of its writes is not zeroed first: for
// buffers that are written in full before they are read.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

template <typename T>
struct DefaultInitAllocator {
    using value_type = T;

    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* pointer, std::size_t count) noexcept { std::allocator<T>{}.deallocate(pointer, count); }

    template <typename U>
    void construct(U* pointer) noexcept(noexcept(U()))
    {
        ::new (static_cast<void*>(pointer)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* pointer, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(pointer)) U(std::forward<Arguments>(arguments)...);
    }

    friend bool operator==(const DefaultInitAllocator&, const DefaultInitAllocator&) { return true; }
    friend bool operator!=(const DefaultInitAllocator&, const DefaultInitAllocator&) { return false; }
};
