// The coefficient file: a whole design (specification, coefficients before
// and after quantization, quantized integers and the exchange's bookkeeping)
// as a text file of one value per line: its text and its reader, which need
// no console (the dialogue's stages that ask for the names are in
// files/coefficient_file.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "design/records.h"

namespace pmfir {

// The file's first value: which program of the package wrote it. This
// program writes and reads designs of the exchange; the other two kinds are
// only recognised.
constexpr std::int32_t FILE_KIND_RECURSIVE = 1;
constexpr std::int32_t FILE_KIND_KAISER = 2;
constexpr std::int32_t FILE_KIND_EXCHANGE = 3;

// Field widths of the file's lines (after the two leading blanks).
constexpr int FILE_INTEGER_WIDTH = 12;
constexpr int FILE_FIXED_WIDTH = 16;
constexpr int FILE_EXPONENT_WIDTH = 14;

// ---------------------------------------------------------------------------
// Lines

// An integer line without its line end: two blanks and the value
// right-aligned in 12 columns (14 characters).
std::string file_integer_line(std::int32_t value);

// The text of a real value (no padding): reduced to 7 significant digits of
// its exact decimal value, the 8th digit deciding (5 to 9 round up, with
// carry). With the reduced value written as 0.d1d2... times 10^e:
// - e from 1 to 8: fixed form, the e digits before the point and 7 after it,
//   digits beyond the 7 significant ones as 0: 8 -> "8.0000000",
//   123.456 -> "123.4560000";
// - otherwise exponent form: 0.0123456789 -> "1.234568E-002",
//   -0.5 -> "-5.000000E-001"; zero (also -0) -> "0.000000E+000".
// A minus sign in front when negative. Not meant for infinities and NaN (the
// writer never writes them); they give "*".
std::string file_real_text(double value);

// A real line without its line end: two blanks and file_real_text
// right-aligned in 16 columns (fixed form) or 14 (exponent form). A text
// longer than its field (a negative value of 10000000 or more in magnitude
// in fixed form) gets a field just as wide as the text, so that the file
// holds the value and not asterisks.
std::string file_real_line(double value);

// ---------------------------------------------------------------------------
// The file's contents

// The 24 items of the file for the specification and design, in order, each
// on its own line ended by CR LF: 3N + 4NB + 20 lines.
std::string coefficient_file_text(const FilterSpec& spec, const DesignResult& result);

// True when every real the file would hold is a finite number.
bool coefficient_file_values_finite(const FilterSpec& spec, const DesignResult& result);

enum class FileReadStatus {
    Design,     // a design of this program, read completely and checked
    OtherKind,  // the first value names another program's file (kind in file_kind)
    Refused,    // the file cannot be taken; problem says why
};

struct FileReadOutcome {
    FileReadStatus status = FileReadStatus::Refused;
    std::int32_t file_kind = 0;
    std::string problem;  // upper case, without the file name: "FILTER LENGTH OUT OF RANGE"
};

// Reads a coefficient file's contents into spec and result, which hold the
// current design when it starts: an item given as an empty value (a line
// starting with a comma or a slash) keeps the field as it is. Each value
// starts on a new line; empty lines are skipped. The caller works on copies
// and keeps them only when the outcome is Design; otherwise spec and result
// may be partly overwritten. A file is refused when it ends early, holds an
// item that is not a number of the required kind, or holds values the
// program cannot work with: a length outside 3..130, a band count outside
// 1..10, a type outside 1..7, a response kind outside 1..3, a sampling
// frequency not above 0, a grid density outside 1..64, a half length other
// than (N+1)/2, an edge count other than twice the band count.
FileReadOutcome parse_coefficient_file(std::string_view contents, FilterSpec& spec, DesignResult& result);

}  // namespace pmfir
