// The window operations through which the game reaches its window. This is the whole contract
// between the game and any windowing code; the main window implements it, tests record it.
#pragma once

#include <cstdint>
#include <string>

#include "core/Typen.h"

namespace varudov {

// The six items of the level menu.
enum class LevelItem { Level1, Level2, Level3, Level4, Level5, Level6 };
using enum LevelItem;

class SpielFenster {
 public:
  virtual ~SpielFenster() = default;

  // The main window's title (Caption). Texts are UTF-8.
  virtual void SetCaption(const std::string& text) = 0;
  // The text of status panel 0 (the distance list) and of panel 1 (the coordinates).
  virtual void SetStatusText0(const std::string& text) = 0;
  virtual void SetStatusText1(const std::string& text) = 0;
  // A modal message box; returns only after the player has closed it. `helpContext` is the
  // help topic of the box as the game's design passes it (always 0); our boxes have no help,
  // so every implementation ignores it.
  virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                  int helpContext) = 0;
  // Redraws every cell of the board from the game's cells before returning.
  virtual void RepaintBoard() = 0;
  virtual void SetBoardEnabled(bool enabled) = 0;
  virtual void SetVersteckenEnabled(bool enabled) = 0;
  virtual void SetLevelEnabled(bool enabled) = 0;
  // Checking one level item clears the check mark of the other five.
  virtual void SetLevelChecked(LevelItem item, bool checked) = 0;
  // Turns a board position in pixels into a column and a row (both -1 off the board).
  virtual void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col,
                           std::int32_t& row) = 0;
};

}  // namespace varudov
