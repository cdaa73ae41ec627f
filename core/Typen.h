// Types shared by the game core and the windows: the shift state of a mouse press and the
// kinds, buttons and results of message boxes. No windowing code here.
#pragma once

#include <cstdint>

namespace varudov {

// The seven flags of a mouse press.
enum class TShiftFlag : std::uint8_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};

// A set of TShiftFlag values.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(TShiftFlag flag) : bits_(static_cast<std::uint8_t>(flag)) {}

  constexpr bool Contains(TShiftFlag flag) const {
    return (bits_ & static_cast<std::uint8_t>(flag)) != 0;
  }
  constexpr TShiftState& operator|=(TShiftState other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { return a |= b; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

  constexpr std::uint8_t Bits() const { return bits_; }
  static constexpr TShiftState FromBits(std::uint8_t bits) {
    TShiftState s;
    s.bits_ = bits & 0x7f;
    return s;
  }

 private:
  std::uint8_t bits_ = 0;
};

constexpr TShiftState operator|(TShiftFlag a, TShiftFlag b) {
  return TShiftState(a) | TShiftState(b);
}

using enum TShiftFlag;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
using enum TMsgDlgType;

enum class TMsgDlgBtn : std::uint8_t { mbYes = 1, mbNo = 2, mbOK = 4, mbRetry = 8 };
using enum TMsgDlgBtn;

// A set of buttons; a box shows them in the order Yes, No, OK, Retry whatever the set's order.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(TMsgDlgBtn button) : bits_(static_cast<std::uint8_t>(button)) {}
  friend constexpr TMsgDlgButtons operator|(TMsgDlgButtons a, TMsgDlgButtons b) {
    TMsgDlgButtons s;
    s.bits_ = a.bits_ | b.bits_;
    return s;
  }
  constexpr bool Contains(TMsgDlgBtn button) const {
    return (bits_ & static_cast<std::uint8_t>(button)) != 0;
  }
  friend constexpr bool operator==(TMsgDlgButtons, TMsgDlgButtons) = default;

 private:
  std::uint8_t bits_ = 0;
};

constexpr TMsgDlgButtons operator|(TMsgDlgBtn a, TMsgDlgBtn b) {
  return TMsgDlgButtons(a) | TMsgDlgButtons(b);
}

// Modal results.
using TModalResult = int;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

}  // namespace varudov
