#include "core/Zufall.h"

#include <chrono>

namespace varudov {

std::uint32_t MillisecondsSinceMidnightUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceMidnight = now - floor<days>(now);
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

void MtZufall::Randomize() {
  engine_.seed(fixedSeed_.value_or(MillisecondsSinceMidnightUtc()));
}

std::int32_t MtZufall::Random(std::int32_t range) {
  if (range < 1) return 0;
  std::uniform_int_distribution<std::int32_t> draw(0, range - 1);
  return draw(engine_);
}

}  // namespace varudov
