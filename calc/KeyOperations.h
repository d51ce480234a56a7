#pragma once
// The key operations on the shared calculator state.  Each shows its text
// through the sink of the window that started it.  Conversion and overflow
// errors are raised, never caught: the failing operation stops where it
// failed and whatever it changed before that stays changed.

#include <string_view>

#include "calc/DisplaySink.h"

namespace calc {

// Replaces a lone "0", appends text, keeps ten characters, shows Display.
void AppendToDisplay(DisplaySink& sink, std::string_view text);

// digit is '0' to '9'.
void DigitKey(DisplaySink& sink, char digit);
void PointKey(DisplaySink& sink);
void BackKey(DisplaySink& sink);
void ClearKey(DisplaySink& sink);
void ClearEntryKey(DisplaySink& sink);
void PlusKey(DisplaySink& sink);
void MinusKey(DisplaySink& sink);
void TimesKey(DisplaySink& sink);
void DivideKey(DisplaySink& sink);
void SignKey(DisplaySink& sink);

// Applies PendingOperator to Accumulator and Display and clears it.  Shows
// nothing; its callers show Display afterwards.
void Calculate();

}  // namespace calc
