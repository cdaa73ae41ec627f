// A window for the game core that records every window operation in order and answers every
// message box at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Spiel.h"
#include "core/SpielFenster.h"

namespace varudov::test {

struct Operation {
  enum Kind {
    Caption,
    Status0,
    Status1,
    Message,
    Repaint,
    BoardEnabled,
    VersteckenEnabled,
    LevelEnabled,
    LevelChecked
  };
  Kind kind;
  std::string text;          // Caption, Status0, Status1, Message
  TMsgDlgType dlgType{};     // Message
  TMsgDlgButtons buttons{};  // Message
  bool flag = false;         // the *Enabled and LevelChecked operations
  LevelItem level{};         // LevelChecked
  TFeld board{};             // Repaint, Message: the cells at that moment
};

class RecordingWindow : public SpielFenster {
 public:
  // The game whose board a repaint copies; set after the game is made.
  const TSpiel* spiel = nullptr;
  std::vector<Operation> ops;
  TModalResult answer = mrOk;

  void SetCaption(const std::string& text) override {
    caption = text;
    ops.push_back({Operation::Caption, text});
  }
  void SetStatusText0(const std::string& text) override {
    status0 = text;
    ops.push_back({Operation::Status0, text});
  }
  void SetStatusText1(const std::string& text) override {
    status1 = text;
    ops.push_back({Operation::Status1, text});
  }
  TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int) override {
    Operation op{Operation::Message, text};
    op.dlgType = kind;
    op.buttons = buttons;
    if (spiel) op.board = spiel->Stand().Feld;
    ops.push_back(op);
    return answer;
  }
  void RepaintBoard() override {
    Operation op{Operation::Repaint, {}};
    if (spiel) op.board = spiel->Stand().Feld;
    ops.push_back(op);
  }
  void SetBoardEnabled(bool enabled) override {
    boardEnabled = enabled;
    ops.push_back(Flag(Operation::BoardEnabled, enabled));
  }
  void SetVersteckenEnabled(bool enabled) override {
    versteckenEnabled = enabled;
    ops.push_back(Flag(Operation::VersteckenEnabled, enabled));
  }
  void SetLevelEnabled(bool enabled) override {
    levelEnabled = enabled;
    ops.push_back(Flag(Operation::LevelEnabled, enabled));
  }
  void SetLevelChecked(LevelItem item, bool isChecked) override {
    // The six items form one exclusive group.
    for (std::size_t i = 0; i < checked.size(); ++i) {
      if (isChecked) checked[i] = false;
    }
    checked[static_cast<std::size_t>(item)] = isChecked;
    Operation op = Flag(Operation::LevelChecked, isChecked);
    op.level = item;
    ops.push_back(op);
  }
  // The board's own mapping: 31 pixels a cell (the line after it included), 0..309 on the
  // board; the first frame pixel on the right and at the bottom still maps to the last cell.
  void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) override {
    if (x < 0 || x > Spalten * 31 - 1 || y < 0 || y > Zeilen * 31 - 1) {
      col = row = -1;
    } else {
      col = x / 31;
      row = y / 31;
    }
  }

  std::vector<Operation> OfKind(Operation::Kind kind) const {
    std::vector<Operation> result;
    for (const Operation& op : ops) {
      if (op.kind == kind) result.push_back(op);
    }
    return result;
  }

  // The current window state, as a player would see it.
  std::string caption = "Varudovadure";
  std::string status0 = StartText0;
  std::string status1 = StartText1;
  bool boardEnabled = true;
  bool versteckenEnabled = true;
  bool levelEnabled = true;
  std::array<bool, 6> checked{};

 private:
  static Operation Flag(Operation::Kind kind, bool value) {
    Operation op{kind, {}};
    op.flag = value;
    return op;
  }
};

// Board pixel of the centre of a cell.
constexpr std::int32_t Mitte(std::int32_t cell) {
  return cell * 31 + 15;
}

}  // namespace varudov::test
