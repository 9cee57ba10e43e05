#pragma once
// A run of bytes that grows in place, for text and records that are always
// written before they are read: growing it leaves the new room as it is,
// where a std::string or a vector would fill it first, and adding to it
// costs no call for every part.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace sap {

template <typename T> class GrowBuffer {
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
        : data_(std::move(o.data_)), size_(std::exchange(o.size_, 0)), capacity_(std::exchange(o.capacity_, 0)) {}
    GrowBuffer& operator=(GrowBuffer&& o) noexcept {
        data_ = std::move(o.data_);
        size_ = std::exchange(o.size_, 0);
        capacity_ = std::exchange(o.capacity_, 0);
        return *this;
    }

    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // Keeps the first `n` (no more than there are).
    void cut(std::size_t n) { size_ = std::min(n, size_); }
    // Room for `n` more at the end.
    T* extend(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        T* room = data_.get() + size_;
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

private:
    void grow(std::size_t n) {
        const std::size_t capacity = std::max({size_ + n, capacity_ * 2, std::size_t{64}});
        std::unique_ptr<T[]> grown(new T[capacity]);
        if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

} // namespace sap
