// Fields of fixed width. Every number on a report line (screen or printer) is
// written right-aligned and blank-filled in its field, and a number that does
// not fit shows as asterisks filling the field. Texts (names, titles, labels)
// stand left-aligned in theirs, cut at the field's end.
//
// These functions depend on nothing but the standard library, so that every
// line of the program that prints a number renders it the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pmfir {

// value in w columns: its decimal digits, a minus sign in front when
// negative. w asterisks when it does not fit; an empty text when w <= 0.
std::string format_integer(std::int32_t value, int w);

// value in w columns with d decimals (d < 0 counts as 0).
// - The exact binary value is rounded to d decimals, ties (values exactly
//   half-way, such as 0.125 to two decimals) away from zero.
// - When the rounded magnitude is below 1 no digit stands before the point:
//   0.25 in 8.4 is "   .2500", -0.25 is "  -.2500". (With d = 0 the zero is
//   kept: "0.".)
// - A value that rounds to zero is zero and shows without a minus sign:
//   -0.00001 in 8.4 is "   .0000", and so is -0.0.
// - The width is that of the rounded text, so a carry into a new digit counts:
//   99999.99996 in 10.4 rounds to 100000.0000 and does not fit.
// - w asterisks when the text does not fit, and for NaN and infinities.
std::string format_fixed(double value, int w, int d);

// value in exponent form, always 12 columns: the sign (a blank when
// positive), the decimal point, six significant digits, E, the exponent's
// sign and two exponent digits: 0.01234567 is " .123457E-01", zero
// " .000000E+00", -0.01234567 "-.123457E-01". Rounded like format_fixed
// (exact value, ties away from zero). Twelve asterisks for NaN, infinities
// and values whose exponent would need three digits (a nonzero magnitude
// that rounds to 1E+99 or more, or to less than 1E-100).
std::string format_exponent(double value);

constexpr int EXPONENT_FIELD_WIDTH = 12;

// n blanks (none when n <= 0).
std::string blanks(int n);

// The text in a field of `width` columns: cut after `width` characters, or
// filled with blanks up to it.
std::string blank_filled(std::string_view text, std::size_t width);

}  // namespace pmfir
