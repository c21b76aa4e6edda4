// A vector of plain values that keeps its first few in place and goes to the heap only beyond them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

/**
 * The part of std::vector's interface that table rows offer their readers, for trivially
 * copyable values. The first N values live inside the object (table rows hold thousands of
 * short lists, and one heap block per list made their decoding mostly malloc and free);
 * past N the values move to one heap block that grows by doubling. Iterators are plain
 * pointers, so the storage is contiguous and a std::span can view it. Iterators and
 * references are invalidated as a std::vector's are, and also by moving the container while
 * its values are in place. A moved-from container is empty.
 */
template <class T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "values are copied as bytes");
    static_assert(N > 0 && N <= std::numeric_limits<uint32_t>::max());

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
    SmallVector(std::initializer_list<T> values) { append(values.begin(), values.size()); }
    template <std::input_iterator It>
    SmallVector(It first, It last) {
        assign(first, last);
    }
    SmallVector(const SmallVector& other) { append(other.data(), other.size_); }
    SmallVector(SmallVector&& other) noexcept { take(other); }
    ~SmallVector() { release(); }

    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) {
            size_ = 0;
            append(other.data(), other.size_);
        }
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    SmallVector& operator=(std::initializer_list<T> values) {
        size_ = 0;
        append(values.begin(), values.size());
        return *this;
    }

    template <std::input_iterator It>
    void assign(It first, It last) {
        size_ = 0;
        if constexpr (std::contiguous_iterator<It> && std::is_same_v<std::iter_value_t<It>, T>) {
            append(std::to_address(first), static_cast<size_type>(last - first));
        } else {
            for (; first != last; ++first) push_back(*first);
        }
    }

    T* data() noexcept { return onHeap() ? heap_ : local_; }
    const T* data() const noexcept { return onHeap() ? heap_ : local_; }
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

    void push_back(const T& value) {
        const T copy = value;  // the value may be one of ours, and growing moves it
        if (size_ == capacity_) grow(size_ + 1);
        data()[size_++] = copy;
    }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
        return back();
    }
    void pop_back() noexcept { --size_; }
    void clear() noexcept { size_ = 0; }
    void reserve(size_type count) {
        if (count > capacity_) grow(count);
    }
    void resize(size_type count, const T& value = T()) {
        const T copy = value;
        reserve(count);
        std::fill(data() + std::min<size_type>(size_, count), data() + count, copy);
        size_ = static_cast<uint32_t>(count);
    }

    /** Appends [first, first + count); a range of this container's own is safe only while no growth is needed. */
    void append(const T* first, size_type count) {
        if (count == 0) return;
        reserve(size_ + count);
        std::memmove(data() + size_, first, count * sizeof(T));
        size_ += static_cast<uint32_t>(count);
    }

    friend bool operator==(const SmallVector& a, const SmallVector& b) { return same(a, b.data(), b.size()); }
    friend bool operator==(const SmallVector& a, const std::vector<T>& b) { return same(a, b.data(), b.size()); }

private:
    bool onHeap() const noexcept { return capacity_ > N; }

    static bool same(const SmallVector& a, const T* b, size_type count) {
        return a.size() == count && std::equal(a.begin(), a.end(), b);
    }

    [[noreturn]] static T& outOfRange() { throw std::out_of_range("SmallVector::at"); }

    /** Moves the values to a heap block of room for at least `count`. */
    void grow(size_type count) {
        constexpr size_type kMax = std::numeric_limits<uint32_t>::max();
        if (count > kMax) throw std::length_error("SmallVector too long");
        const size_type room = std::max(count, std::min<size_type>(kMax, size_type{capacity_} * 2));
        T* const block = std::allocator<T>().allocate(room);
        if (size_ != 0) std::memcpy(block, data(), size_type{size_} * sizeof(T));
        release();
        heap_ = block;
        capacity_ = static_cast<uint32_t>(room);
    }

    void release() noexcept {
        if (onHeap()) std::allocator<T>().deallocate(heap_, capacity_);
    }

    /** Takes other's values (this holds none and no block), leaving other empty and in place. */
    void take(SmallVector& other) noexcept {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.onHeap()) {
            heap_ = other.heap_;
        } else if (size_ != 0) {
            std::memcpy(local_, other.local_, size_type{size_} * sizeof(T));
        }
        other.size_ = 0;
        other.capacity_ = static_cast<uint32_t>(N);
    }

    uint32_t size_ = 0;
    uint32_t capacity_ = static_cast<uint32_t>(N);  // N while the values are in place
    union {
        T* heap_;
        T local_[N];
    };
};
