/*
 * Runs one design from command line to written outputs and supplies the program's messages on
 * standard error. The request is loaded, checked and designed, then every output is prepared in
 * memory before the first one is written. Each stage adds to one problem list, and the stage that
 * fails decides the exit status. Files go out first and standard output last.
 */
#include "designer/single_design.h"

#include <cstdio>
#include <string>
#include <vector>

#include "designer/design_run.h"
#include "designer/exit_status.h"
#include "designer/long_outputs.h"
#include "designer/outputs.h"
#include "designer/spec_build.h"
#include "designer/spec_json.h"
#include "formats/export_formats.h"
#include "formats/plot_image.h"
#include "formats/report_text.h"
#include "platform/files.h"

namespace pmfir::designer {

namespace {

// The request of the command line, or of its specification file with the
// command line's length, bits and engine over the file's.
bool load_request(const CommandLine& line, DesignRequest& request, Problems& problems) {
    if (line.spec_file.empty()) {
        request = line.request;
        return true;
    }
    std::string contents;
    if (const FileResult r = read_whole_file(line.spec_file, contents, SPEC_TEXT_LIMIT); !r.ok) {
        problems.push_back({line.spec_file, r.error});
        return false;
    }
    // The file's problems are collected apart so that each can be prefixed with the file's name,
    // and so that the result reflects this file alone.
    Problems own;
    request_from_json(contents, request, own);
    for (Problem& p : own) {
        p.where = line.spec_file + (p.where.empty() ? "" : ": " + p.where);
        problems.push_back(p);
    }
    // Applied after the file is read, since the options must replace its values. What was not
    // given on the command line leaves the file's value standing.
    if (line.length_given) request.length = line.request.length;
    if (line.bits) request.bits = line.bits;
    if (line.engine) request.engine = line.engine;
    return own.empty();
}

struct PendingFile {
    std::string path;
    std::string bytes;
};

// Every output as bytes before anything is written, so that a problem of
// one leaves no file of another.
bool prepare_outputs(const CommandLine& line, const Designed& d, std::vector<PendingFile>& files,
                     std::string& standard_output, Problems& problems) {
    const OutputRequest& out = line.output;
    std::vector<std::string> targets;
    // Without -o, the data goes to standard output if a format was named or nothing else was asked
    // for. A report alone prints no data; a report with a format prints both.
    const bool data_to_stdout = out.file.empty() && (out.format || (!out.report && out.plots.empty()));
    if (!out.file.empty() || data_to_stdout) {
        const OutputFormat format = output_format_of(out);
        std::string c_name = out.name;
        // Without a name the C prefix comes from the output file, or is "fir" when there is no
        // file.
        if (c_name.empty()) c_name = out.file.empty() ? "fir" : exporter::c_name_for_file(out.file);
        std::string text;
        std::string problem;
        if (!design_text(d, format, c_name, text, problem)) {
            problems.push_back({out.format ? "--format" : "-o", problem});
            return false;
        }
        if (data_to_stdout) {
            standard_output += text;
        } else {
            files.push_back({out.file, text});
        }
    }
    if (out.report) {
        // The report is put in front of any data already gathered for standard output.
        standard_output = (d.long_engine ? long_report_text(d) : report_text(design_report(d.spec, d.result))) +
                          standard_output;
    }
    const std::vector<double> taps = design_taps(d);
    for (const PlotRequest& plot : out.plots) {
        const PlotImageKind kind = plot.kind == PlotKind::Magnitude ? PlotImageKind::Magnitude
                                   : plot.kind == PlotKind::Log     ? PlotImageKind::LogMagnitude
                                                                    : PlotImageKind::Impulse;
        PendingFile f{plot.file, {}};
        std::string error;
        // The image format is dereferenced unchecked, which relies on the plot file having one of
        // the endings PlotRequest lists.
        if (!render_plot_image(d.spec, taps, kind, *image_format_of(plot.file), f.bytes, error)) {
            problems.push_back({"--plot", plot.file + ": " + error});
            return false;
        }
        files.push_back(f);
    }
    if (!out.plots.empty()) release_plot_caches();
    return true;
}

// An output onto the specification file or two outputs onto one file are
// refused before anything is designed.
bool outputs_distinct(const CommandLine& line, Problems& problems) {
    // Each output is kept with its option so that a problem can name the option at fault.
    std::vector<std::pair<std::string, std::string>> named;
    if (!line.output.file.empty()) named.push_back({"-o", line.output.file});
    for (const PlotRequest& p : line.output.plots) named.push_back({"--plot", p.file});
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Equal names are caught by the string comparison; same_file is asked only when the
        // spellings differ.
        if (!line.spec_file.empty() && (named[i].second == line.spec_file || same_file(named[i].second, line.spec_file)))
            problems.push_back({named[i].first, named[i].second + " is the specification file itself"});
        // Compares with earlier outputs only, so each pair is examined once and the later option
        // is the one reported.
        for (std::size_t j = 0; j < i; ++j)
            if (named[i].second == named[j].second || same_file(named[i].second, named[j].second))
                problems.push_back({named[i].first, named[i].second + " is named twice"});
    }
    if (!line.output.name.empty() && !exporter::c_identifier(line.output.name))
        problems.push_back({"--name", "not a C identifier: '" + line.output.name + "'"});
    return problems.empty();
}

// These notes go to standard error and leave the exit status alone: a design that converged badly
// or misses its specification is still written.
void design_notes(const BuiltSpec& built, const Designed& d) {
    if (built.length_mode == LengthMode::Min) {
        note("length " + std::to_string(d.spec.length) + ", the shortest that meets the specification (estimate " +
             std::to_string(d.estimate) + ", " + std::to_string(d.designs) + " designs)");
    }
    if (d.long_engine && d.long_result.status != longfir::LongStatus::Converged) {
        note(std::string("the long-filter engine: ") + longfir::long_status_name(d.long_result.status) +
             (d.long_result.reason.empty() ? "" : ": " + d.long_result.reason));
    }
    if (!d.long_engine && d.result.warning != 0) note("THE PROGRAM DID NOT CONVERGE IN 25 ITERATIONS");
    if (!d.meets) note("YOUR FILTER DOES NOT SATISFY THE SPECIFICATIONS");
}

}  // namespace

int run_single_design(const CommandLine& line) {
    Problems problems;
    DesignRequest request;
    if (!load_request(line, request, problems)) return report_problems(problems, EXIT_USAGE);
    const BuiltSpec built = build_spec(request, problems);
    if (!problems.empty()) return report_problems(problems, EXIT_USAGE);
    if (!outputs_distinct(line, problems)) return report_problems(problems, EXIT_USAGE);

    Designed d;
    // Under the min mode a failed search is a refusal; in the other modes the failure counts as a
    // wrong specification.
    if (!design_request(built, d, problems))
        return report_problems(problems, built.length_mode == LengthMode::Min ? EXIT_REFUSED : EXIT_USAGE);
    std::vector<PendingFile> files;
    std::string standard_output;
    if (!prepare_outputs(line, d, files, standard_output, problems)) return report_problems(problems, EXIT_REFUSED);
    design_notes(built, d);

    // The first failure ends the run: files already written stay, later ones are not attempted,
    // and nothing reaches standard output.
    for (const PendingFile& f : files) {
        std::string reason;
        if (!write_output_file(f.path, f.bytes, line.spec_file, reason)) {
            problems.push_back({f.path, "not written: " + reason});
            return report_problems(problems, EXIT_NOT_WRITTEN);
        }
    }
    if (!standard_output.empty() && !write_standard_output(standard_output)) {
        problems.push_back({"standard output", "cannot be written"});
        return report_problems(problems, EXIT_NOT_WRITTEN);
    }
    return EXIT_DESIGNED;
}

int report_problems(const Problems& problems, int status) {
    // A problem without a place is printed without the extra colon. The joined string is a
    // temporary that lives until fprintf returns.
    for (const Problem& p : problems)
        std::fprintf(stderr, "%s: %s%s\n", PROGRAM, p.where.empty() ? "" : (p.where + ": ").c_str(), p.message.c_str());
    return status;
}

void note(const std::string& text) { std::fprintf(stderr, "%s: %s\n", PROGRAM, text.c_str()); }

bool write_standard_output(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush comes first in the condition so that it happens even after a short write; buffered
    // output may fail only at this point.
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

}  // namespace pmfir::designer
