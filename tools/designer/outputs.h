// What a design is written as: the coefficient file, the export formats, the
// report's text and the plots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "designer/request.h"
#include "formats/export_formats.h"

namespace pmfir::designer {

enum class OutputFormat { Flt, Txt, Csv, Json, C, Coe };

enum class PlotKind { Magnitude, Log, Impulse };

struct PlotRequest {
    PlotKind kind = PlotKind::Magnitude;
    std::string file;  // ending in .png, .svg or .pdf
};

struct OutputRequest {
    std::string file;                    // -o; empty: standard output
    std::optional<OutputFormat> format;  // --format; none: from the file's extension, else txt
    std::string name;                    // --name, the C header's prefix
    bool report = false;
    std::vector<PlotRequest> plots;
};

// The format a name stands for (flt, txt, csv, json, c, coe).
std::optional<OutputFormat> output_format_named(const std::string& name);

// The format of an output: --format, else the file's extension (.flt in
// any case, .txt, .csv, .json, .h, .coe), else txt.
OutputFormat output_format_of(const OutputRequest& output);

// The export's format of a format other than flt.
exporter::ExportFormat export_format(OutputFormat format);

}  // namespace pmfir::designer

namespace pmfir::designer {

struct Designed;

// The design as a text of a format: the coefficient file byte for byte as
// the menus write it, or what pmfir-export writes for that file. False with
// the problem when the format cannot hold the design (coe of a design that
// is not quantized).
bool design_text(const Designed& design, OutputFormat format, const std::string& c_name, std::string& text,
                 std::string& problem);

// The export's JSON object of the design on one line, for a batch.
bool design_json_line(const Designed& design, std::string& line, std::string& problem);

// The taps h(1..N) of the design as doubles (the quantized values when
// quantized), for the plots.
std::vector<double> design_taps(const Designed& design);

// Writes an output file as the menus write a coefficient file and as every
// companion writes its output (platform/files.h's write_output_file): through
// a temporary file renamed into place, never through a link, over a
// read-only file or onto `input`; and never under a name of the package
// (VORL.PAR, HI.BAT, LAST.NAM, PRN and the program names, with or without
// .EXE, in any case). False with the reason.
bool write_output_file(const std::string& path, const std::string& bytes, const std::string& input,
                       std::string& reason);

// The name check of write_output_file alone, for an output written as it
// comes.
bool write_output_file_allowed(const std::string& path, std::string& reason);

}  // namespace pmfir::designer
