// The run-time checks of the program: index ranges and integer overflow. A failed check
// throws; the application's error box shows what() with a full stop appended.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace varudov {

class ERangeError : public std::runtime_error {
 public:
  ERangeError() : std::runtime_error("Fehler bei Bereichsprüfung") {}
};

class EIntOverflow : public std::runtime_error {
 public:
  EIntOverflow() : std::runtime_error("Integerüberlauf") {}
};

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t result;
  if (__builtin_add_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

inline std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t result;
  if (__builtin_sub_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

inline std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
  std::int32_t result;
  if (__builtin_mul_overflow(a, b, &result)) throw EIntOverflow();
  return result;
}

// Throws ERangeError unless low <= index <= high.
inline std::int32_t CheckedIndex(std::int32_t index, std::int32_t low, std::int32_t high) {
  if (index < low || index > high) throw ERangeError();
  return index;
}

}  // namespace varudov
