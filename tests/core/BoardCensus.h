// The cells of a board counted by code, and the rules a game's state keeps, shared by the
// game's own tests and the main window's soak.
#pragma once

#include <cstdint>
#include <string>

#include "core/Spiel.h"

namespace varudov::test {

struct BoardCensus {
  explicit BoardCensus(const TFeld& feld) {
    for (std::int32_t i = 0; i < Spalten; ++i) {
      for (std::int32_t j = 0; j < Zeilen; ++j) {
        switch (feld[i][j]) {
          case Leer:
            ++leer;
            break;
          case Maulwurf:
            ++maulwurf;
            break;
          case Versteckt:
            ++versteckt;
            break;
          case Fund:
            ++fund;
            break;
          default:
            if (stranger.empty()) {
              stranger = "cell " + std::to_string(i) + "," + std::to_string(j) + " holds " +
                         std::to_string(feld[i][j]);
            }
        }
      }
    }
  }

  int leer = 0;
  int maulwurf = 0;
  int versteckt = 0;
  int fund = 0;
  std::string stranger;  // the first cell that holds no cell code
};

inline std::string Describe(const SpielStand& stand, const BoardCensus& census) {
  return " (Versuche " + std::to_string(stand.Versuche) + ", Funde " + std::to_string(stand.Funde) +
         ", Maulwurf " + std::to_string(census.maulwurf) + ", Fund " + std::to_string(census.fund) +
         ", Versteckt " + std::to_string(census.versteckt) + ")";
}

// The first rule that the state before the first hiding breaks, or "" when it keeps them all.
inline std::string BrokenRuleBeforeHiding(const SpielStand& stand) {
  const BoardCensus census(stand.Feld);
  if (census.leer != Spalten * Zeilen || stand.Versuche != 0 || stand.Funde != 0 ||
      stand.SpielVorbei)
    return "the board changed before the first hiding" + Describe(stand, census);
  return {};
}

// The first rule that the state of a game since its hiding breaks, or "" when it keeps them
// all. `maxAtHiding` is the level's digs when the game began: a level chosen after the end may
// set MaxVersuche below the finished game's digs.
inline std::string BrokenRuleOfAGame(const SpielStand& stand, std::int32_t maxAtHiding) {
  const BoardCensus census(stand.Feld);
  const std::string counts = Describe(stand, census);
  if (!census.stranger.empty()) return census.stranger;
  if (census.versteckt + census.fund != Truhen) return "not four chests" + counts;
  if (stand.Funde > Truhen) return "more than four chests found" + counts;
  const bool lost = stand.SpielVorbei && stand.Funde < Truhen;
  if (lost && census.versteckt != 0) return "a chest stayed hidden after the loss" + counts;
  if (lost && stand.Versuche != maxAtHiding) return "a loss before the last dig" + counts;
  if (!lost && stand.Funde != census.fund) return "Funde is not the found chests" + counts;
  if (stand.Versuche != census.maulwurf + stand.Funde) return "Versuche miscounted" + counts;
  if (stand.Versuche > maxAtHiding)
    return "more digs than the level allows" + counts + ", allowed " + std::to_string(maxAtHiding);
  if (!stand.SpielVorbei && stand.MaxVersuche != maxAtHiding)
    return "MaxVersuche changed during the game" + counts;
  return {};
}

}  // namespace varudov::test
