// A window for the game core that records every window operation in order and answers every
// message box at once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

// An operation as an order check names it: what it is, in words, and which recorded
// operations count as it.
struct Step {
  std::string what;
  std::function<bool(const Operation&)> matches;
};

inline const char* KindName(Operation::Kind kind) {
  static constexpr const char* kNames[] = {"Caption",           "Status0",      "Status1",
                                           "Message",           "Repaint",      "BoardEnabled",
                                           "VersteckenEnabled", "LevelEnabled", "LevelChecked"};
  static_assert(std::size(kNames) == Operation::LevelChecked + 1, "a name for every kind");
  return kNames[kind];
}

// Any operation of this kind.
inline Step Op(Operation::Kind kind) {
  return {KindName(kind), [kind](const Operation& op) { return op.kind == kind; }};
}
// An operation of this kind with this text (Caption, Status0, Status1, Message).
inline Step OpText(Operation::Kind kind, std::string text) {
  std::string what = std::string(KindName(kind)) + " \"" + text + "\"";
  return {std::move(what), [kind, text = std::move(text)](const Operation& op) {
            return op.kind == kind && op.text == text;
          }};
}
// An operation of this kind that sets this flag (the *Enabled and LevelChecked operations).
inline Step OpFlag(Operation::Kind kind, bool flag) {
  return {std::string(KindName(kind)) + (flag ? " true" : " false"),
          [kind, flag](const Operation& op) { return op.kind == kind && op.flag == flag; }};
}
// A repaint that shows this code in this cell.
inline Step RepaintShowing(std::int32_t col, std::int32_t row, std::int32_t code) {
  return {"Repaint with " + std::to_string(code) + " at " + std::to_string(col) + "," +
              std::to_string(row),
          [=](const Operation& op) {
            return op.kind == Operation::Repaint && op.board[col][row] == code;
          }};
}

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
  // The board's mapping, as the main window's board lays it out: kZellenRaster pixels a cell
  // (the line after it included), 0..309 on the board; the first frame pixel on the right and
  // at the bottom still maps to the last cell. The core tests have no board to ask.
  static constexpr std::int32_t kZellenRaster = 31;
  void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) override {
    if (x < 0 || x > Spalten * kZellenRaster - 1 || y < 0 || y > Zeilen * kZellenRaster - 1) {
      col = row = -1;
    } else {
      col = x / kZellenRaster;
      row = y / kZellenRaster;
    }
  }

  // Where the first operation that counts as `step` was recorded.
  std::optional<std::size_t> Find(const Step& step) const {
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (step.matches(ops[i])) return i;
    }
    return std::nullopt;
  }

  // Whether both were recorded, the first `earlier` before the first `later`: the order a rule
  // fixes, whatever else happens around them.
  ::testing::AssertionResult Before(const Step& earlier, const Step& later) const {
    const std::optional<std::size_t> a = Find(earlier);
    const std::optional<std::size_t> b = Find(later);
    if (!a) return ::testing::AssertionFailure() << "no " << earlier.what;
    if (!b) return ::testing::AssertionFailure() << "no " << later.what;
    if (*a < *b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << earlier.what << " (operation " << *a << ") not before "
                                         << later.what << " (operation " << *b << ")";
  }

  // The kinds of the recorded operations, in no order: what an operation touches when the
  // order among them is free.
  std::multiset<Operation::Kind> Kinds() const {
    std::multiset<Operation::Kind> kinds;
    for (const Operation& op : ops) kinds.insert(op.kind);
    return kinds;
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
  return cell * RecordingWindow::kZellenRaster + RecordingWindow::kZellenRaster / 2;
}

}  // namespace varudov::test
