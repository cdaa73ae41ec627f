// The game: the board with its hidden chests, the six levels, hiding, digging, the distance
// list, the end of a game and the pointer readouts. It reaches its window only through
// SpielFenster.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/SpielFenster.h"
#include "core/Typen.h"
#include "core/Zufall.h"

namespace varudov {

// Cell codes.
constexpr std::int32_t Leer = 0;        // not dug, no chest
constexpr std::int32_t Maulwurf = 10;   // dug, no chest there
constexpr std::int32_t Versteckt = 20;  // chest hidden, not yet dug
constexpr std::int32_t Fund = 30;       // chest found, or shown after a lost game

constexpr std::int32_t Spalten = 10;
constexpr std::int32_t Zeilen = 10;
constexpr std::int32_t Truhen = 4;

// The 10 x 10 board, first index the column, second the row. Every access checks both
// indexes and throws ERangeError outside 0..9.
class TFeld {
 public:
  class Spalte {
   public:
    std::int32_t& operator[](std::int32_t row) const;

   private:
    friend class TFeld;
    explicit Spalte(std::array<std::int32_t, Zeilen>& cells) : cells_(cells) {}
    std::array<std::int32_t, Zeilen>& cells_;
  };
  class ConstSpalte {
   public:
    std::int32_t operator[](std::int32_t row) const;

   private:
    friend class TFeld;
    explicit ConstSpalte(const std::array<std::int32_t, Zeilen>& cells) : cells_(cells) {}
    const std::array<std::int32_t, Zeilen>& cells_;
  };

  Spalte operator[](std::int32_t col);
  ConstSpalte operator[](std::int32_t col) const;

  friend bool operator==(const TFeld&, const TFeld&) = default;

 private:
  std::array<std::array<std::int32_t, Zeilen>, Spalten> cells_{};
};

struct LevelInfo {
  LevelItem item;
  const char* caption;
  std::int32_t maxVersuche;
};

// The level menu, in its order.
constexpr std::array<LevelInfo, 6> Levels{{
    {Level1, "&Anfänger", 10},
    {Level2, "&Fortgeschrittener", 9},
    {Level3, "&Experte", 8},
    {Level4, "&Könner", 7},
    {Level5, "&Genie", 6},
    {Level6, "&Vorwitziger", 5},
}};

// What the two status panels show before the game writes to them: the window starts its
// panels with these, and the game knows that panel 1 does not start blank.
inline constexpr const char* StartText0 = " Entfernung";
inline constexpr const char* StartText1 = " Koordinaten";

// The game state, in this order.
struct SpielStand {
  TFeld Feld;
  std::int32_t Versuche = 0;
  std::int32_t Funde = 0;
  std::int32_t MaxVersuche = 0;
  bool SpielVorbei = false;

  friend bool operator==(const SpielStand&, const SpielStand&) = default;
};

class TSpiel {
 public:
  // Draws from a clock-seeded generator unless the caller hands in its own source. A game
  // starts from the empty state unless it is given one (tests start from states that play
  // does not reach, such as a counter at its limit).
  explicit TSpiel(SpielFenster& fenster, std::unique_ptr<Zufall> zufall = nullptr,
                  SpielStand stand = {});

  // The game's share of the main window's creation: seeds the generator, MaxVersuche 10,
  // board and hide command disabled.
  void Start();
  void LevelClick(LevelItem Sender);
  void VersteckenClick();
  // Every press of any mouse button on the board; X, Y in board pixels.
  void SpielFeldMouseDown(TShiftState Shift, std::int32_t X, std::int32_t Y);
  // Writes the distances from (ACol, ARow) to every hidden chest into status panel 0.
  void ZeigeEntfernungen(std::int32_t ACol, std::int32_t ARow);
  static bool ImSpielFeld(std::int32_t ACol, std::int32_t ARow);

  // The pointer readouts. A move the board reports at X, Y (board pixels): the cell's
  // coordinates in panel 1 and, over a dug cell, its distance list in panel 0; off the board
  // (only a drag reports such moves) the coordinates are blanked and a message says so.
  void SpielFeldMouseMove(std::int32_t X, std::int32_t Y);
  // A move over the window's margin blanks the coordinates.
  void FormMouseMove();
  // The timer tick blanks the coordinates when the pointer is outside the main window. It asks
  // `zeigerImFenster` only while the coordinates show, since blank stays blank.
  void UhrTimer(const std::function<bool()>& zeigerImFenster);

  // The decimal separator of the player's regional settings; "." until told.
  void SetDecimalSeparator(std::string separator) { dezimaltrenner_ = std::move(separator); }
  const std::string& DecimalSeparator() const { return dezimaltrenner_; }

  // The distance list for (ACol, ARow) as ZeigeEntfernungen writes it.
  std::string Entfernungen(std::int32_t ACol, std::int32_t ARow) const;

  // What a cell shows, in words (for screen readers): "Maulwurf", "Truhe" or "nicht gegraben".
  // A hidden chest reads as any undug cell, so that nothing outside the picture gives it away.
  std::string CellWord(std::int32_t ACol, std::int32_t ARow) const;

  // The question before the program ends: true when the player wants to quit, who then reads
  // the farewell.
  bool FormCloseQuery();

  const SpielStand& Stand() const { return stand_; }
  // The title the game gave the main window last; the window starts with it.
  const std::string& Titel() const { return titel_; }

 private:
  void PruefeSpielende();
  void SetCaption(std::string text);
  void SetKoordinaten(const std::string& text);

  SpielFenster& fenster_;
  std::unique_ptr<Zufall> zufall_;
  SpielStand stand_;
  std::string dezimaltrenner_ = ".";
  std::string titel_;
  bool koordinatenLeer_;  // panel 1 shows its bare label
};

// "%0.2f" with the given decimal separator, independent of the C locale.
std::string FormatFixed2(double value, const std::string& separator);

}  // namespace varudov
