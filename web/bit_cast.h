// The browser build's C++ library predates std::bit_cast; the compiler has it
// built in. Given to every source of that build ahead of its own includes.
#pragma once
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From &from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
