#pragma once
// A run of bytes that grows in place, for text and records that are always
// written before they are read: growing it leaves the new room as it is,
// where a std::string or a vector would fill it first, and adding to it
// costs no call for every part.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "store/system_io.hpp"

namespace sap {

template <typename T> class GrowBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    GrowBuffer() = default;
    GrowBuffer(const GrowBuffer& o) { append(o.data(), o.size()); }
    GrowBuffer& operator=(const GrowBuffer& o) {
        if (this != &o) {
            clear();
            append(o.data(), o.size());
        }
        return *this;
    }
    GrowBuffer(GrowBuffer&& o) noexcept
        : small_(std::move(o.small_)), large_(std::move(o.large_)), data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)), capacity_(std::exchange(o.capacity_, 0)) {}
    GrowBuffer& operator=(GrowBuffer&& o) noexcept {
        small_ = std::move(o.small_);
        large_ = std::move(o.large_);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        capacity_ = std::exchange(o.capacity_, 0);
        return *this;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Keeps the first `n` (no more than there are).
    void cut(std::size_t n) { size_ = std::min(n, size_); }
    // Room for `n` in all without growing again.
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n - size_);
    }
    // Room for `n` more at the end.
    T* extend(std::size_t n) { return extend(n, 0); }
    // The same, with room for `spare` more after them that stays outside the
    // run but may be written over: for a caller that moves whole words.
    T* extend(std::size_t n, std::size_t spare) {
        if (capacity_ - size_ < n + spare) grow(n + spare);
        T* room = data_ + size_;
        size_ += n;
        return room;
    }
    void append(const T* from, std::size_t n) {
        T* at = extend(n);
        // Most parts are short: copied one by one, without a call.
        if (n > 8) std::memcpy(at, from, n * sizeof(T));
        else
            for (std::size_t i = 0; i < n; ++i) at[i] = from[i];
    }
    void push_back(T value) { *extend(1) = value; }
    void swap(GrowBuffer& o) noexcept {
        small_.swap(o.small_);
        large_.swap(o.large_);
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

private:
    void grow(std::size_t n) {
        const std::size_t capacity = std::max({size_ + n, capacity_ * 2, std::size_t{64}});
        // Megabytes are set aside in large pages; fewer bytes, as usual.
        constexpr std::size_t kLarge = 2 << 20;
        std::unique_ptr<T[]> small;
        std::unique_ptr<system_io::LargeMemory> large;
        T* grown;
        if (capacity * sizeof(T) >= kLarge) {
            large = std::make_unique<system_io::LargeMemory>(capacity * sizeof(T));
            grown = reinterpret_cast<T*>(large->data());
        } else {
            small.reset(new T[capacity]);
            grown = small.get();
        }
        if (size_ > 0) std::memcpy(grown, data_, size_ * sizeof(T));
        small_ = std::move(small);
        large_ = std::move(large);
        data_ = grown;
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> small_;
    std::unique_ptr<system_io::LargeMemory> large_;
    T* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

} // namespace sap
