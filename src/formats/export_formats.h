// The export formats of a design: plain taps, CSV, JSON, a C header and the
// coefficient file of FPGA FIR cores.
#pragma once

#include <string>
#include <string_view>

#include "formats/export_design.h"

namespace pmfir::exporter {

enum class ExportFormat { Text, Csv, Json, CHeader, Coe };

// The format of a command-line name: txt, csv, json, c or coe; false for any
// other name.
bool export_format_named(std::string_view name, ExportFormat& format);

// A tap as text: 9 significant digits, which give the single-precision value
// back exactly ("%.9g").
std::string tap_text(float tap);

// One tap per line, nothing else: for numpy.loadtxt and Octave's load.
std::string taps_text(const ExportDesign& design);

// RFC 4180: a header line, then index (1..N), tap and for a quantized design
// the integer code; CR LF line ends.
std::string taps_csv(const ExportDesign& design);

// The specification, the design with its measured band deviations, the taps
// before quantization and the design's taps, and the quantization (null for
// a design that is not quantized).
std::string design_json(const ExportDesign& design);

// A header for C99 and C++ that defines nothing a translation unit could
// leave unused with a warning: the length and scale as macros, the taps and
// the codes as static const arrays inside static inline accessors
// name_taps() and name_codes(). name must be a C identifier (c_identifier).
std::string c_header(const ExportDesign& design, std::string_view name);

// True for a name the header can use: a letter, then letters, digits and
// underscores, no two underscores in a row (those are reserved in C++).
bool c_identifier(std::string_view name);

// The header's default name for an input file: its base name without the
// extension, in lower case, other characters as underscores, with "fir" in
// front when it would not start with a letter.
std::string c_name_for_file(std::string_view path);

// radix=10; and coefdata= the integer codes, comma-separated, ended by a
// semicolon. Only a quantized design has codes: otherwise false, with the
// problem in problem.
bool coe_codes(const ExportDesign& design, std::string& text, std::string& problem);

// The design in a format; false with the problem when the format cannot hold
// it. c_name names the C header's definitions.
bool export_design(const ExportDesign& design, ExportFormat format, std::string_view c_name, std::string& text,
                   std::string& problem);

}  // namespace pmfir::exporter
