// Text rules of the numeric entry controls: the `BitmapEdit` numeric mode and the `SpinBox`
// that shows, steps and parses a whole number (optionally as tenths, "7,5" for 75).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zuno::skin {


// Numeric mode lets through only the keys that type or edit a number: digits of the main
// keyboard and the keypad, Backspace, Enter, End, Home, Left, Right, Delete, comma and period.
// Up, Down and Tab are swallowed too.
bool IsNumericEditKey(unsigned virtualKey);

// Numeric mode's answer to a text change: the text with only "0123456789,." kept, in order,
// or none when it already holds nothing else (so the edit is not rewritten needlessly).
std::optional<std::string> FilterNumericText(std::string_view text);

// "%d" of the value; with decimal display a separator goes before the last digit
// (25 → "2,5", 5 → ",5").
std::string FormatSpinValue(int value, bool decimal, char separator = ',');

// A change the spin box makes: the value to store and post, and the text to show.
struct SpinUpdate {
  int value;
  std::string text;
  friend bool operator==(const SpinUpdate&, const SpinUpdate&) = default;
};

class SpinBoxModel {
 public:
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int step() const { return step_; }
  bool decimal() const { return decimal_; }

  void SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void SetStep(int step) { step_ = step; }
  void SetDecimal(bool on) { decimal_ = on; }
  // Stores the value and returns the text the edit shows for it.
  std::string SetValue(int v);

  // The arrow buttons, from what the edit shows now. Above the maximum (up) or below the
  // minimum (down) a press does nothing.
  std::optional<SpinUpdate> Up(std::string_view editText);
  std::optional<SpinUpdate> Down(std::string_view editText);

  // Enter in the edit: the typed number, taken as whole units when the user typed no tenth
  // in decimal display. None when nothing changes or the number is not positive (the edit
  // then keeps what was typed).
  std::optional<SpinUpdate> Enter(std::string_view editText);

 private:
  int ReadEditNumber(std::string_view editText) const;

  int value_ = 0;
  int step_ = 1;
  int minimum_ = 0;
  int maximum_ = 10;
  bool decimal_ = false;
};

}  // namespace zuno::skin
