// A vector that keeps its first few in place and goes to the heap only beyond them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

/**
 * The part of std::vector's interface that table rows offer their readers. The first N
 * values live inside the object (table rows hold thousands of short lists, and one heap
 * block per list made their decoding mostly malloc and free); past N the values move to
 * one heap block that grows by doubling. Iterators are plain pointers, so the storage is
 * contiguous and a std::span can view it. Iterators and references are invalidated as a
 * std::vector's are, and also by moving the container while its values are in place. A
 * moved-from container is empty.
 */
template <class T, std::size_t N>
class SmallVector {
    static_assert(std::is_nothrow_move_constructible_v<T>, "growing moves the values");
    static_assert(N > 0 && N <= std::numeric_limits<uint32_t>::max());
    static constexpr bool kPlain = std::is_trivially_copyable_v<T>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    SmallVector() noexcept {}
    SmallVector(std::initializer_list<T> values) { initFrom(values.begin(), values.size()); }
    template <std::input_iterator It>
    SmallVector(It first, It last) {
        try {
            assign(first, last);
        } catch (...) {
            destroyAll();
            throw;
        }
    }
    SmallVector(const SmallVector& other) { initFrom(other.data(), other.size_); }
    SmallVector(SmallVector&& other) noexcept { take(other); }
    ~SmallVector() { destroyAll(); }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            clear();
            append(other.data(), other.size_);
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            destroyAll();
            take(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        clear();
        append(values.begin(), values.size());
        return *this;
    }

    template <std::input_iterator It>
    void assign(It first, It last) {
        if constexpr (std::contiguous_iterator<It> && std::is_same_v<std::iter_value_t<It>, T>) {
            const T* const from = std::to_address(first);
            const auto count = static_cast<size_type>(last - first);
            if (from == data() && count <= size_) {  // a part of our own front: keep it, drop the rest
                shrinkTo(count);
                return;
            }
            clear();
            append(from, count);
        } else {
            clear();
            for (; first != last; ++first) push_back(*first);
        }
    }

    T* data() noexcept { return onHeap() ? heap_ : local(); }
    const T* data() const noexcept { return onHeap() ? heap_ : local(); }
    size_type size() const noexcept { return size_; }
    size_type capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }

    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size_; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size_; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    T& operator[](size_type i) noexcept { return data()[i]; }
    const T& operator[](size_type i) const noexcept { return data()[i]; }
    T& at(size_type i) { return i < size_ ? data()[i] : outOfRange(); }
    const T& at(size_type i) const { return i < size_ ? data()[i] : outOfRange(); }
    T& front() noexcept { return data()[0]; }
    const T& front() const noexcept { return data()[0]; }
    T& back() noexcept { return data()[size_ - 1]; }
    const T& back() const noexcept { return data()[size_ - 1]; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (size_ == capacity_) {
            T made(std::forward<Args>(args)...);  // the arguments may be ours, and growing moves them
            grow(size_ + 1);
            ::new (static_cast<void*>(data() + size_)) T(std::move(made));
        } else {
            ::new (static_cast<void*>(data() + size_)) T(std::forward<Args>(args)...);
        }
        return data()[size_++];
    }
    void pop_back() noexcept { shrinkTo(size_ - 1u); }
    void clear() noexcept { shrinkTo(0); }
    void reserve(size_type count) {
        if (count > capacity_) grow(count);
    }
    void resize(size_type count, const T& value = T()) {
        if (count <= size_) {
            shrinkTo(count);
            return;
        }
        const T copy = value;
        reserve(count);
        std::uninitialized_fill(data() + size_, data() + count, copy);
        size_ = static_cast<uint32_t>(count);
    }

    /** Appends copies of [first, first + count), which must not lie inside this container. */
    void append(const T* first, size_type count) {
        if (count == 0) return;
        reserve(size_ + count);
        if constexpr (kPlain) {
            std::memcpy(static_cast<void*>(data() + size_), first, count * sizeof(T));
        } else {
            std::uninitialized_copy_n(first, count, data() + size_);
        }
        size_ += static_cast<uint32_t>(count);
    }

    friend bool operator==(const SmallVector& a, const SmallVector& b) { return same(a, b.data(), b.size()); }
    friend bool operator==(const SmallVector& a, const std::vector<T>& b) { return same(a, b.data(), b.size()); }

private:
    bool onHeap() const noexcept { return capacity_ > N; }
    T* local() noexcept { return reinterpret_cast<T*>(local_); }
    const T* local() const noexcept { return reinterpret_cast<const T*>(local_); }

    static bool same(const SmallVector& a, const T* b, size_type count) {
        return a.size() == count && std::equal(a.begin(), a.end(), b);
    }

    [[noreturn]] static T& outOfRange() { throw std::out_of_range("SmallVector::at"); }

    /** For a constructor: a throwing copy must not leave the block behind. */
    void initFrom(const T* first, size_type count) {
        try {
            append(first, count);
        } catch (...) {
            destroyAll();
            throw;
        }
    }

    void shrinkTo(size_type count) noexcept {
        std::destroy(data() + count, data() + size_);
        size_ = static_cast<uint32_t>(count);
    }

    /** Moves the values to a heap block of room for at least `count`. */
    void grow(size_type count) {
        constexpr size_type kMax = std::numeric_limits<uint32_t>::max();
        if (count > kMax) throw std::length_error("SmallVector too long");
        const size_type room = std::max(count, std::min<size_type>(kMax, size_type{capacity_} * 2));
        T* const block = std::allocator<T>().allocate(room);
        T* const old = data();
        if constexpr (kPlain) {
            if (size_ != 0) std::memcpy(static_cast<void*>(block), old, size_type{size_} * sizeof(T));
        } else {
            std::uninitialized_move_n(old, size_, block);
            std::destroy_n(old, size_);
        }
        release();
        heap_ = block;
        capacity_ = static_cast<uint32_t>(room);
    }

    void release() noexcept {
        if (onHeap()) std::allocator<T>().deallocate(heap_, capacity_);
    }

    void destroyAll() noexcept {
        shrinkTo(0);
        release();
    }

    /** Takes other's values (this holds none and no block), leaving other empty and in place. */
    void take(SmallVector& other) noexcept {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.onHeap()) {
            heap_ = other.heap_;
        } else if constexpr (kPlain) {
            if (size_ != 0) std::memcpy(static_cast<void*>(local()), other.local(), size_type{size_} * sizeof(T));
        } else {
            std::uninitialized_move_n(other.local(), size_, local());
            std::destroy_n(other.local(), size_);
        }
        other.size_ = 0;
        other.capacity_ = static_cast<uint32_t>(N);
    }

    uint32_t size_ = 0;
    uint32_t capacity_ = static_cast<uint32_t>(N);  // N while the values are in place
    union {
        T* heap_;
        alignas(T) unsigned char local_[N * sizeof(T)];
    };
};
