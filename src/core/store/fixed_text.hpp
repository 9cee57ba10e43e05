#pragma once
// A text of at most N bytes kept inside its owner, for the fixed-width text
// fields of a cookbook's records. A field is N bytes on disk, so holding it in
// a std::string only adds a heap block per field: a whole index read at open
// would allocate and free one for every name and category. This keeps the
// bytes inline, so decoding a record is a few copies.
//
// It reads like a const std::string and gives itself as a std::string_view;
// anything longer than N is cut to N when assigned, as it would be on disk.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace sap {

template <std::size_t N> class FixedText {
    static_assert(N > 0 && N < 256, "the length is kept in one byte");

public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;

    constexpr FixedText() noexcept = default;
    constexpr FixedText(size_type count, char c) noexcept { assign(count, c); }
    constexpr FixedText(std::string_view s) noexcept { assign(s); }
    constexpr FixedText(const std::string& s) noexcept { assign(std::string_view(s)); }
    constexpr FixedText(const char* s) noexcept { assign(std::string_view(s)); }

    constexpr FixedText& operator=(std::string_view s) noexcept { return assign(s); }
    constexpr FixedText& operator=(const std::string& s) noexcept { return assign(std::string_view(s)); }
    constexpr FixedText& operator=(const char* s) noexcept { return assign(std::string_view(s)); }

    constexpr FixedText& assign(std::string_view s) noexcept {
        const size_type n = std::min(s.size(), N);
        std::copy_n(s.data(), n, buf_);
        return set_length(n);
    }
    constexpr FixedText& assign(const char* s, size_type count) noexcept { return assign(std::string_view(s, count)); }
    constexpr FixedText& assign(size_type count, char c) noexcept {
        const size_type n = std::min(count, N);
        std::fill_n(buf_, n, c);
        return set_length(n);
    }

    static constexpr size_type capacity() noexcept { return N; }
    static constexpr size_type max_size() noexcept { return N; }
    constexpr size_type size() const noexcept { return len_; }
    constexpr size_type length() const noexcept { return len_; }
    constexpr bool empty() const noexcept { return len_ == 0; }
    constexpr const char* data() const noexcept { return buf_; }
    constexpr const char* c_str() const noexcept { return buf_; }
    constexpr const char* begin() const noexcept { return buf_; }
    constexpr const char* end() const noexcept { return buf_ + len_; }
    constexpr const char* cbegin() const noexcept { return begin(); }
    constexpr const char* cend() const noexcept { return end(); }
    constexpr char operator[](size_type i) const noexcept { return buf_[i]; }
    constexpr char front() const noexcept { return buf_[0]; }
    constexpr char back() const noexcept { return buf_[len_ - 1]; }

    constexpr std::string_view view() const noexcept { return {buf_, len_}; }
    constexpr operator std::string_view() const noexcept { return view(); }
    // A copy only where one is asked for: an implicit one would hide a heap
    // block per field again wherever a std::string is taken by reference.
    explicit operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    // A copy, as std::string gives: a view could outlive a temporary record.
    std::string substr(size_type pos = 0, size_type count = npos) const {
        return std::string(view().substr(pos, count));
    }

    constexpr size_type find(std::string_view s, size_type pos = 0) const noexcept { return view().find(s, pos); }
    constexpr size_type find(char c, size_type pos = 0) const noexcept { return view().find(c, pos); }
    constexpr size_type rfind(std::string_view s, size_type pos = npos) const noexcept { return view().rfind(s, pos); }
    constexpr size_type rfind(char c, size_type pos = npos) const noexcept { return view().rfind(c, pos); }

private:
    constexpr FixedText& set_length(size_type n) noexcept {
        len_ = static_cast<std::uint8_t>(n);
        buf_[n] = '\0';
        return *this;
    }

    // Every byte initialised: encoding copies the whole width at once.
    char buf_[N + 1] = {};
    std::uint8_t len_ = 0;
};

// Comparisons by content, with each other and with every string kind (the
// reversed forms come from the language). Templates, so that none of them
// competes with the standard library's own through a conversion.
template <std::size_t N, std::size_t M>
constexpr bool operator==(const FixedText<N>& a, const FixedText<M>& b) noexcept {
    return a.view() == b.view();
}
template <std::size_t N> constexpr bool operator==(const FixedText<N>& a, std::string_view b) noexcept {
    return a.view() == b;
}
template <std::size_t N, std::size_t M>
constexpr std::strong_ordering operator<=>(const FixedText<N>& a, const FixedText<M>& b) noexcept {
    return a.view() <=> b.view();
}
template <std::size_t N>
constexpr std::strong_ordering operator<=>(const FixedText<N>& a, std::string_view b) noexcept {
    return a.view() <=> b;
}

template <std::size_t N> std::string operator+(const FixedText<N>& a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    return s.append(a.view()).append(b);
}
template <std::size_t N> std::string operator+(std::string_view a, const FixedText<N>& b) {
    std::string s;
    s.reserve(a.size() + b.size());
    return s.append(a).append(b.view());
}
template <std::size_t N, std::size_t M> std::string operator+(const FixedText<N>& a, const FixedText<M>& b) {
    return a + b.view();
}
template <std::size_t N> std::string operator+(const FixedText<N>& a, char c) { return a.str() + c; }
template <std::size_t N> std::string operator+(char c, const FixedText<N>& b) { return c + b.str(); }

template <std::size_t N> std::ostream& operator<<(std::ostream& out, const FixedText<N>& t) { return out << t.view(); }

} // namespace sap
