// What the browser build's standard library (emscripten 3.1.6's libc++) lacks of the C++20
// the engine uses, given under its standard name; included before every source of that build.
#pragma once

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_ranges)
#include <algorithm>
#include <functional>
#include <iterator>
namespace std::ranges {
// Only the form the sources use: two ranges and an optional predicate.
inline constexpr struct {
    template <class A, class B, class Pred = std::equal_to<>>
    constexpr bool operator()(const A& a, const B& b, Pred pred = {}) const {
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), pred);
    }
} equal{};
}  // namespace std::ranges
#endif
#endif
