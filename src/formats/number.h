// The free-form number grammar shared by console input, the coefficient file
// and the parameter file.
#pragma once

#include <optional>
#include <string_view>

namespace pmfir {

// The largest magnitude a number may have: just under the largest single
// plus half its last place, so that every accepted number rounds to a finite
// single.
constexpr double REAL_LIMIT = 3.4028235677973e38;

enum class ItemKind {
    None,    // the line holds no item (empty or all blanks)
    Empty,   // the first item is empty: a comma first, or a slash
    Number,  // a valid number, in value
    Bad,     // anything else (not a number, or out of range)
};

struct FreeFormItem {
    ItemKind kind = ItemKind::None;
    double value = 0.0;  // converted in double precision, |value| <= REAL_LIMIT
};

// The first item of a line: leading blanks skipped, items ended by a blank, a
// comma, a slash or the line end (a tab or a carriage return counts as a
// blank). The number form: optional sign, digits with
// or without a decimal point, optional exponent introduced by E, e, D or d or
// by a minus sign inside the number that does not follow an exponent letter
// (1.5-3 is 0.0015); a repeat form n*v yields v.
FreeFormItem first_item(std::string_view line);

// The same item rules restricted to integers (optional sign and digits, or
// the repeat form n*i); value holds the integer.
FreeFormItem first_integer_item(std::string_view line);

}  // namespace pmfir
