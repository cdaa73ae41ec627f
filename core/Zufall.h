// The random source of the game: seeded once per run, draws whole numbers 0..range-1.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace varudov {

class Zufall {
 public:
  virtual ~Zufall() = default;
  // Seeds the generator; the game calls it once per run.
  virtual void Randomize() = 0;
  // A whole number from 0 to range - 1, each equally likely (0 for a range below 1).
  virtual std::int32_t Random(std::int32_t range) = 0;
};

// Mersenne twister. Without a fixed seed, Randomize() seeds from the time of day in UTC as
// milliseconds since midnight; with one, every game drawn from it is reproducible.
class MtZufall : public Zufall {
 public:
  MtZufall() = default;
  explicit MtZufall(std::uint32_t fixedSeed) : fixedSeed_(fixedSeed), engine_(fixedSeed) {}

  void Randomize() override;
  std::int32_t Random(std::int32_t range) override;

 private:
  std::optional<std::uint32_t> fixedSeed_;
  std::mt19937 engine_;
};

std::uint32_t MillisecondsSinceMidnightUtc();

}  // namespace varudov
