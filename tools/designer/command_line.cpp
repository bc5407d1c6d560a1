/*
 * Turns the arguments into a CommandLine in two stages: CLI11 collects the options, mostly as
 * text, then the helpers here make numbers, bands, a length and plots of them. A command line that
 * CLI11 refuses, like --help and --version, ends the first stage with a status in exit; mistakes
 * found in the second are gathered in problems, so that one run can show several. The positional
 * chooses between a filter type with its bands and a specification file, and --batch excludes
 * both. A caller has to look at exit, then at problems, before it uses the request.
 */
#include "designer/command_line.h"

#include "cli/command_line.h"

#include <cctype>

#include "formats/number.h"
#include "design/records.h"

namespace pmfir::designer {

namespace {

constexpr pmfir::cli::Program PROGRAM = {
    "pmfir-design",
    "usage: pmfir-design TYPE --fs KHZ --band LOWER:UPPER:VALUE:RIPPLE... [options]\n"
    "       pmfir-design SPEC.json [options]\n"
    "       pmfir-design --batch SPECS.jsonl [-o OUT.jsonl] [--jobs N]\n",
    "\n"
    "Designs a linear-phase FIR filter as pmfir's menus design it, from a\n"
    "specification on the command line or in a JSON file, with the same checks,\n"
    "the same engine and the same files; or a batch of JSON specifications, one\n"
    "a line, on every core.\n"
    "\n"
    "TYPE is lowpass, highpass, bandpass, bandstop, multiband, differentiator or\n"
    "hilbert, or the main menu's number 1-7. A band runs from LOWER to UPPER kHz\n"
    "with the gain VALUE (a differentiator's slope) and the ripple RIPPLE (a\n"
    "differentiator's in percent); a Hilbert transformer's band is\n"
    "LOWER:UPPER:RIPPLE. The bands of the four classical types run from 0 to\n"
    "fs/2.\n",
    "\n"
    "A length beyond 130 or --engine double designs with the long-filter engine\n"
    "in double precision: txt, csv, json and c, not the coefficient file.\n"
    "\n"
    "Exit status: 0 designed and written, 1 a batch line refused, no length\n"
    "up to 130 meets the specification or the design cannot be written in the\n"
    "format, 2 a wrong command line or specification (nothing written), 3 an\n"
    "output not written.\n",
};

// Names are compared as they stand, in lower case. Both Hilbert names are taken, though the help
// lists just the shorter.
constexpr std::pair<std::string_view, std::int32_t> TYPES[] = {
    {"lowpass", LOWPASS},
    {"highpass", HIGHPASS},
    {"bandpass", BANDPASS},
    {"bandstop", BANDSTOP},
    {"multiband", MULTIBAND},
    {"differentiator", DIFFERENTIATOR},
    {"hilbert", HILBERT_TRANSFORMER},
    {"hilbert_transformer", HILBERT_TRANSFORMER},
};

// Empty parts are kept, so n separators give n + 1 parts: '0::1:0.1' has four, the second empty.
// parse_band can then count the fields and name the one that is no number.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A number option into a Value; a problem when it is no number.
bool number_value(const std::string& text, const std::string& where, Value& value, Problems& problems) {
    value.where = where;
    if (parse_typed_number(text, value.number)) return true;
    problems.push_back({where, "not a number: '" + text + "'"});
    return false;
}

// --band's fields: LOWER:UPPER:VALUE:RIPPLE, or LOWER:UPPER:RIPPLE for the
// Hilbert transformer (whose gain is 1).
void parse_band(const std::string& text, std::size_t index, std::int32_t type, DesignRequest& request,
                Problems& problems) {
    BandRequest band;
    band.where = "--band " + std::to_string(index);
    const std::vector<std::string> fields = split(text, ':');
    const bool hilbert = type == HILBERT_TRANSFORMER;
    // A Hilbert transformer may have the fourth field too; its third is then read as the gain, as
    // for the other types.
    if (fields.size() != 4 && !(hilbert && fields.size() == 3)) {
        problems.push_back({band.where, hilbert ? "not LOWER:UPPER:RIPPLE: '" + text + "'"
                                                : "not LOWER:UPPER:VALUE:RIPPLE: '" + text + "'"});
        return;
    }
    const std::string value_name = type == DIFFERENTIATOR ? " slope" : " gain";
    bool ok = number_value(fields[0], band.where + " lower edge", band.lower, problems);
    // number_value stands before && ok so that it runs even after a field that failed: '0:x:1:y'
    // reports both the upper edge and the ripple.
    ok = number_value(fields[1], band.where + " upper edge", band.upper, problems) && ok;
    if (fields.size() == 4) {
        // A Value has to be in place before number_value writes through *band.value.
        band.value = Value{};
        ok = number_value(fields[2], band.where + value_name, *band.value, problems) && ok;
    }
    const std::string ripple_name = type == DIFFERENTIATOR ? " percent ripple" : " ripple";
    // The ripple is the last field in both forms: index 2 of three, index 3 of four.
    ok = number_value(fields.back(), band.where + ripple_name, band.ripple, problems) && ok;
    band.ripple_in_percent = type == DIFFERENTIATOR;
    // A band with a bad field is left out; problems already holds the reason.
    if (ok) request.bands.push_back(band);
}

// The mode stays as it was when the text is neither a word nor a number. A fixed length is taken
// as it is typed, with no test of its range here.
void parse_length(const std::string& text, LengthRequest& length, Problems& problems) {
    if (text == "auto") {
        length.mode = LengthMode::Auto;
    } else if (text == "min") {
        length.mode = LengthMode::Min;
    } else if (number_value(text, "--length", length.fixed, problems)) {
        length.mode = LengthMode::Fixed;
    }
}

void parse_plot(const std::string& text, OutputRequest& output, Problems& problems) {
    // The first colon splits, so the file name may hold more of them: 'log:a:b.png' gives the file
    // a:b.png. Without a colon the whole text is the kind, and the empty file name fails the
    // extension test below.
    const std::size_t colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    PlotRequest plot;
    if (kind == "magnitude") {
        plot.kind = PlotKind::Magnitude;
    } else if (kind == "log") {
        plot.kind = PlotKind::Log;
    } else if (kind == "impulse") {
        plot.kind = PlotKind::Impulse;
    } else {
        problems.push_back({"--plot", "not magnitude, log or impulse followed by :FILE: '" + text + "'"});
        return;
    }
    plot.file = colon == std::string::npos ? "" : text.substr(colon + 1);
    // Asks for more than the extension itself, so '.png' alone is refused. The case counts: '.PNG'
    // does not match.
    const auto ends_with = [&](std::string_view ext) {
        return plot.file.size() > ext.size() && plot.file.compare(plot.file.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (!ends_with(".png") && !ends_with(".svg") && !ends_with(".pdf")) {
        problems.push_back({"--plot", "the file must end in .png, .svg or .pdf: '" + text + "'"});
        return;
    }
    output.plots.push_back(plot);
}

}  // namespace

bool parse_typed_number(std::string_view text, double& value) {
    // The grammar ends an item at a blank, a comma or a slash: a value that
    // holds one is not one number.
    if (text.empty() || text.find_first_of(" \t\r,/*") != std::string_view::npos) return false;
    const FreeFormItem item = first_item(text);
    if (item.kind != ItemKind::Number) return false;
    value = item.value;
    return true;
}

// Tries the names first, then a single digit: '3' gives 3, while '12' is too long. 0 means no such
// type, and parse_command_line relies on that.
std::int32_t type_named(std::string_view name) {
    for (const auto& [n, type] : TYPES)
        if (n == name) return type;
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '7') return name[0] - '0';
    return 0;
}

CommandLine parse_command_line(int argc, char** argv, Problems& problems) {
    CommandLine line;
    CLI::App app;
    pmfir::cli::describe(app, PROGRAM, PMFIR_VERSION);
    // Most options land in plain strings first. An empty one counts as not given, and a malformed
    // number becomes a problem under the option's name, next to the others, instead of ending the
    // parse in CLI11.
    std::string target;
    std::string fs;
    std::vector<std::string> bands;
    std::string length;
    std::string bits;
    std::string engine;
    std::string format;
    std::vector<std::string> plots;
    unsigned jobs = 0;
    app.add_option("TYPE|SPEC.json", target, "the filter type, or a JSON specification file")->type_name("");
    app.add_option("--fs", fs, "the sampling frequency in kHz")->type_name("KHZ");
    app.add_option("--band", bands, "a band, once for each band in order")->type_name("L:U:V:R");
    app.add_option("--length", length, "3-130 (beyond: the long engine), auto or min")
        ->type_name("N|auto|min");
    app.add_option("--bits", bits, "quantize the coefficients to B bits (4-16)")->type_name("B");
    // transform rather than check, because it writes back the word as listed: 'DOUBLE' becomes
    // 'double', which the plain comparison further down needs.
    app.add_option("--engine", engine, "the package's engine or the long one (double)")
        ->type_name("single|double")
        ->transform(pmfir::cli::one_of({"single", "double"}));
    app.add_option("-o", line.output.file, "the output file (default: standard output)")
        ->type_name("OUT")
        ->check(pmfir::cli::file_name());
    app.add_option("--format", format, "the format (default: by OUT's extension)")
        ->type_name("flt|txt|csv|json|c|coe")
        ->transform(pmfir::cli::one_of({"flt", "txt", "csv", "json", "c", "coe"}));
    app.add_option("--name", line.output.name, "the C header's prefix (default: OUT's name)")
        ->type_name("NAME");
    app.add_flag("--report", line.output.report, "print the design report's text");
    app.add_option("--plot", plots, "magnitude, log or impulse into a .png, .svg, .pdf")
        ->type_name("KIND:FILE");
    CLI::Option* batch =
        app.add_option("--batch", line.batch_input, "a JSON line in, one out, each ('-': stdin)")->type_name("SPECS");
    CLI::Option* jobs_option =
        app.add_option("--jobs", jobs, "the batch's threads (default: every core)")
            ->type_name("N")
            ->check(pmfir::cli::rule([](std::string& n) {
                // The tests run from left to right: digits alone, not empty, four at most. So stoi
                // sees no more than 9999 and cannot throw, and '0' fails the last test.
                return n.find_first_not_of("0123456789") == std::string::npos && !n.empty() && n.size() < 5 &&
                               std::stoi(n) >= 1
                           ? std::string()
                           : "not a number of threads from 1 to 9999: " + n;
            }));
    line.exit = pmfir::cli::parse(app, PROGRAM, argc, argv);
    // The help, the version or the usage error has been shown by now; line.exit holds the status
    // and problems is left untouched.
    if (line.exit != pmfir::cli::GO_ON) return line;
    if (!format.empty()) line.output.format = output_format_named(format);
    for (const std::string& p : plots) parse_plot(p, line.output, problems);

    // count tells that the option was given even when its value is empty, a case that gets its own
    // message below.
    line.batch = batch->count() > 0;
    line.jobs = jobs;
    if (line.batch) {
        // A batch's lines say everything; only the output file goes with it.
        const std::pair<bool, const char*> single_only[] = {
            {!target.empty(), "a type or specification file"}, {!fs.empty(), "--fs"}, {!bands.empty(), "--band"},
            {!length.empty(), "--length"}, {!bits.empty(), "--bits"}, {!engine.empty(), "--engine"},
            {!format.empty(), "--format"}, {!line.output.name.empty(), "--name"}, {line.output.report, "--report"},
            {!plots.empty(), "--plot"}};
        // Goes through the whole table, so that each option that does not fit is named in one run.
        for (const auto& [given, what] : single_only)
            if (given) problems.push_back({"--batch", std::string(what) + " cannot go with a batch"});
        if (line.batch_input.empty()) problems.push_back({"--batch", "needs a file name ('-' for standard input)"});
        return line;
    }
    // Noted without a return, so that the rest of the command line is still checked.
    if (jobs_option->count() > 0) problems.push_back({"--jobs", "only for a batch"});
    if (target.empty()) {
        problems.push_back({"", "no filter type or specification file given (see --help)"});
        return line;
    }

    DesignRequest& request = line.request;
    if (!length.empty()) {
        line.length_given = true;
        parse_length(length, request.length, problems);
    }
    if (!bits.empty()) {
        // number_value needs a Value to fill. It is taken out again when the text is no number, so
        // that bits is set only together with a number.
        line.bits = Value{};
        if (!number_value(bits, "--bits", *line.bits, problems)) line.bits.reset();
    }
    if (!engine.empty()) line.engine = engine == "double" ? Engine::Double : Engine::Single;
    // Set before the branches below, so that a command line with a specification file carries them
    // as well as one with a type.
    request.bits = line.bits;
    request.engine = line.engine;

    // A type name wins; other text with a dot or a slash is taken for a file, which is not opened
    // here. So 'lowpass' is the type, './lowpass' a file and 'specs' an unknown type.
    request.type = type_named(target);
    const bool looks_like_file = target.find_first_of("./") != std::string::npos;
    if (request.type == 0 && looks_like_file) {
        line.spec_file = target;
        if (!fs.empty()) problems.push_back({"--fs", "the specification file gives the sampling frequency"});
        if (!bands.empty()) problems.push_back({"--band", "the specification file gives the bands"});
        return line;
    }
    request.type_where = "TYPE";
    if (request.type == 0) {
        problems.push_back({"TYPE", "unknown filter type '" + target +
                                        "' (lowpass highpass bandpass bandstop multiband differentiator hilbert, "
                                        "or 1-7)"});
        return line;
    }
    request.bands_where = "--band";
    // A missing frequency does not end the parse: the bands below are still checked.
    if (fs.empty()) {
        problems.push_back({"--fs", "missing: the sampling frequency in kHz"});
    } else {
        number_value(fs, "--fs", request.sampling, problems);
    }
    // The bands wait until the type is known, because parse_band needs it for the number of fields
    // and the ripple's unit. Messages number them from 1, so bands[0] is '--band 1'.
    for (std::size_t k = 0; k < bands.size(); ++k) parse_band(bands[k], k + 1, request.type, request, problems);
    return line;
}

}  // namespace pmfir::designer
