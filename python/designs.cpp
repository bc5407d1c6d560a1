// pmfir.design, pmfir.load, pmfir.estimate_length and pmfir.design_many: the
// package's engine through the design command's own request, checks and
// outputs, so that a design here is the one the menus and pmfir-design make
// from the same values. Python values become a DesignRequest under the GIL;
// the designs run without it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "design/length_estimate.h"
#include "design/records.h"
#include "designer/command_line.h"
#include "designer/design_run.h"
#include "designer/outputs.h"
#include "designer/request.h"
#include "designer/spec_build.h"
#include "formats/coefficient_file.h"
#include "formats/export_design.h"
#include "formats/plot_image.h"
#include "formats/report_text.h"
#include "module_parts.h"
#include "platform/files.h"

namespace py = pybind11;

namespace pmfir::python {

namespace {

using designer::BandRequest;
using designer::BuiltSpec;
using designer::Designed;
using designer::DesignRequest;
using designer::LengthMode;
using designer::OutputFormat;
using designer::Problems;
using designer::Value;

// Indexed by the specification's type number, so the order must follow the numbers 1 to 7. Entry 0
// is empty, and readers clamp the number to 0..7 before they index.
constexpr const char* TYPE_NAMES[] = {"",          "lowpass",        "highpass", "bandpass",
                                      "bandstop",  "multiband",      "differentiator", "hilbert"};

// The quantization of a design: taps = codes * scale, exactly.
struct Quantized {
    // An array of its own, copied from the design by one_based.
    py::array_t<std::int32_t> codes;
    std::int32_t bits = 0;
    double scale = 0;
};

// A design of the package's engine, or one read from a coefficient file.
struct PyDesign {
    Designed d;
    // Set only by load. It makes the estimate property None, since no length was estimated for a
    // file.
    bool from_file = false;
    std::string source;  // the coefficient file it was read from, which no output replaces
};

// A path as Python gives it: text or an os.PathLike.
std::string path_of(const py::handle& path) {
    // os.fspath also lets bytes through unchanged, so the result is checked for text afterwards.
    // An object that is no path at all raises Python's own TypeError here.
    const py::object text = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(text)) throw py::value_error("path: a file name as text");
    return py::cast<std::string>(text);
}

// Turns the collected problems into one ValueError. The final newline of the text is dropped so
// that the message does not end in an empty line.
[[noreturn]] void refuse(const Problems& problems) {
    std::string text = designer::problems_text(problems);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    throw py::value_error(text);
}

// --- Python values into the command's request -------------------------------

Value number_value(const py::handle& v, const std::string& where) {
    // A bool is an int to Python, so without its own test True would pass as the number 1.
    if (py::isinstance<py::bool_>(v) || py::isinstance<py::str>(v) || !PyNumber_Check(v.ptr()))
        throw py::value_error(where + ": must be a number");
    const double x = PyFloat_AsDouble(v.ptr());
    // PyFloat_AsDouble returns -1.0 both for the number -1 and for a failure, so only a pending
    // Python error tells them apart. A complex number, for example, passes PyNumber_Check and
    // fails here. The pending error is cleared because the ValueError takes its place.
    if (x == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error(where + ": must be a real number");
    }
    // The value carries its place in the Python call, so that a later check can name it.
    return Value{x, where};
}

// Takes a name or a whole number. 0 stands for "not recognised" in both branches, so one test at
// the end refuses both kinds.
std::int32_t type_of(const py::handle& type) {
    std::int32_t t = 0;
    if (py::isinstance<py::str>(type)) {
        t = designer::type_named(std::string(py::str(type)));
    } else if (!py::isinstance<py::bool_>(type) && PyIndex_Check(type.ptr())) {
        const long long n = py::cast<long long>(type);
        // The range is tested on the long long, before narrowing, so a large number cannot wrap
        // round into 1..7.
        t = n >= LOWPASS && n <= HILBERT_TRANSFORMER ? static_cast<std::int32_t>(n) : 0;
    }
    if (t == 0)
        throw py::value_error("type: unknown filter type " + std::string(py::repr(type)) +
                              " (lowpass, highpass, bandpass, bandstop, multiband, differentiator, hilbert or 1..7)");
    return t;
}

// A band (lower, upper, value, ripple), or (lower, upper, ripple) for the
// Hilbert transformer; the differentiator's ripple in percent, as its
// prompt and the command's --band take it.
BandRequest band_of(const py::handle& item, std::size_t k, std::int32_t type) {
    // Every value of the band gets a name built on this one, such as bands[1].lower, with k
    // counted from 0 as in Python.
    const std::string where = "bands[" + std::to_string(k) + "]";
    const bool hilbert = type == HILBERT_TRANSFORMER;
    const std::size_t wanted = hilbert ? 3 : 4;
    // Text is a sequence too, and a four-letter string would have the right length, so it is
    // refused by its own test. The sequence test comes first because py::len raises an error of
    // its own for an object without a length.
    if (!py::isinstance<py::sequence>(item) || py::isinstance<py::str>(item) || py::len(item) != wanted)
        throw py::value_error(where + ": a band is " +
                              (hilbert ? std::string("(lower, upper, ripple)") : "(lower, upper, value, ripple)") +
                              " in kHz");
    const py::sequence s = py::reinterpret_borrow<py::sequence>(item);
    BandRequest band;
    band.where = where;
    band.lower = number_value(s[0], where + ".lower");
    band.upper = number_value(s[1], where + ".upper");
    // A Hilbert band has no third figure of this kind, so band.value keeps its default.
    if (!hilbert) band.value = number_value(s[2], where + (type == DIFFERENTIATOR ? ".slope" : ".value"));
    // The ripple is the last element of either form: s[2] of three, s[3] of four.
    band.ripple = number_value(s[wanted - 1], where + ".ripple");
    // The number is passed on as given. The flag tells the request's reader that a
    // differentiator's 1 means one percent and not a fraction.
    band.ripple_in_percent = type == DIFFERENTIATOR;
    return band;
}

DesignRequest request_of(const py::handle& type, const py::handle& fs, const py::handle& bands,
                         const py::handle& length, const py::handle& bits) {
    DesignRequest r;
    // The type must be known before the bands are read, because band_of takes the band's form and
    // the unit of its ripple from it.
    r.type = type_of(type);
    r.type_where = "type";
    r.sampling = number_value(fs, "fs");
    r.bands_where = "bands";
    // Text is refused here as well, or each of its characters would be taken for a band.
    if (!py::isinstance<py::sequence>(bands) || py::isinstance<py::str>(bands))
        throw py::value_error("bands: a sequence of bands (lower, upper, value, ripple) in kHz");
    const py::sequence seq = py::reinterpret_borrow<py::sequence>(bands);
    for (std::size_t k = 0; k < py::len(seq); ++k) r.bands.push_back(band_of(seq[k], k, r.type));
    // Text selects a mode and anything else must be a number, so the string '31' is refused and 31
    // is accepted.
    if (py::isinstance<py::str>(length)) {
        const auto mode = py::cast<std::string>(length);
        if (mode != "auto" && mode != "min") throw py::value_error("length: 'auto', 'min' or a number of taps");
        r.length.mode = mode == "auto" ? LengthMode::Auto : LengthMode::Min;
    } else {
        r.length.mode = LengthMode::Fixed;
        // Only checked to be a real number at this point. Range and wholeness are not tested in
        // this function.
        r.length.fixed = number_value(length, "length");
    }
    // With None, r.bits stays unset, which asks for no quantization.
    if (!bits.is_none()) r.bits = number_value(bits, "bits");
    r.engine = designer::Engine::Single;
    return r;
}

// Builds the specification and raises if anything was noted against it. The problems are collected
// first, so one error can name several of them.
BuiltSpec checked(const DesignRequest& request) {
    Problems problems;
    BuiltSpec built = designer::build_spec(request, problems);
    if (!problems.empty()) refuse(problems);
    return built;
}

// --- The designs --------------------------------------------------------------

PyDesign design_built(const BuiltSpec& built) {
    Problems problems;
    PyDesign out;
    bool ok = false;
    {
        // The design gets only C++ values, so other Python threads can run meanwhile. The block
        // ends before refuse, so the GIL is held again when an error goes back to Python.
        py::gil_scoped_release unlocked;
        ok = designer::design_request(built, out.d, problems);
    }
    if (!ok) refuse(problems);
    return out;
}

PyDesign design(const py::object& type, const py::object& fs, const py::object& bands, const py::object& length,
                const py::object& bits) {
    // The path of a single design: Python values to a request, the request to a checked
    // specification, and that to the design. The first two steps need the GIL, and only the last
    // gives it up.
    return design_built(checked(request_of(type, fs, bands, length, bits)));
}

std::int32_t estimate_length(const py::object& type, const py::object& fs, const py::object& bands) {
    // The length mode and the bits are placeholders to complete the request, and the estimate is
    // computed from the built specification alone.
    const BuiltSpec built = checked(request_of(type, fs, bands, py::str("auto"), py::none()));
    // Raised to the shortest length the engine designs, so an estimate of 2 gives 3. Nothing here
    // limits it at the upper end, so a caller may get more than LENGTH_MAX.
    return std::max(compute_length_estimate(built.spec).length, LENGTH_MIN);
}

// A request of design_many: a mapping with design()'s parameter names.
DesignRequest request_of_mapping(const py::handle& item, std::size_t k) {
    const std::string where = "specs[" + std::to_string(k) + "]";
    if (!py::isinstance<py::dict>(item))
        throw py::value_error(where + ": a dict with the keys type, fs, bands and optionally length and bits");
    const py::dict d = py::reinterpret_borrow<py::dict>(item);
    // An unknown key is an error and not ignored, so a misspelt optional key such as 'bit' cannot
    // silently give an unquantized design.
    for (const auto& [key, value] : d) {
        const auto name = py::cast<std::string>(py::str(key));
        if (name != "type" && name != "fs" && name != "bands" && name != "length" && name != "bits")
            throw py::value_error(where + ": unknown key '" + name + "'");
    }
    for (const char* key : {"type", "fs", "bands"})
        if (!d.contains(key)) throw py::value_error(where + ": missing key '" + key + "'");
    try {
        // Both arms are wrapped in py::object because a dict item and a new string have different
        // C++ types. The defaults here must stay those of the design function's arguments, 'auto'
        // and None.
        const py::object length = d.contains("length") ? py::object(d["length"]) : py::object(py::str("auto"));
        const py::object bits = d.contains("bits") ? py::object(d["bits"]) : py::object(py::none());
        return request_of(d["type"], d["fs"], d["bands"], length, bits);
    } catch (const py::value_error& e) {
        throw py::value_error(where + ": " + e.what());
    }
}

// Works in two stages. All the specifications are converted and checked first, with the GIL held,
// and the threads start only when every one has passed, so a mistake in the last entry costs no
// design time.
std::vector<PyDesign> design_many(const py::sequence& specs, const py::object& jobs) {
    std::vector<BuiltSpec> built;
    for (std::size_t k = 0; k < py::len(specs); ++k) {
        const DesignRequest request = request_of_mapping(specs[k], k);
        Problems problems;
        // Calls build_spec directly and not through checked(), because the problems need the list
        // position added before they are raised.
        built.push_back(designer::build_spec(request, problems));
        for (auto& p : problems) p.where = "specs[" + std::to_string(k) + "]: " + p.where;
        if (!problems.empty()) refuse(problems);
    }
    if (!jobs.is_none() && (py::isinstance<py::bool_>(jobs) || !PyIndex_Check(jobs.ptr())))
        throw py::value_error("jobs: a whole number of threads, or None for all cores");
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
    // thread is assumed.
    long long threads = jobs.is_none() ? std::max(1u, std::thread::hardware_concurrency()) : py::cast<long long>(jobs);
    if (threads < 1) throw py::value_error("jobs: at least 1");
    // No more threads than designs: 8 jobs for 3 specifications become 3. The inner max keeps one
    // thread for an empty list, whose loop ends at once and gives an empty result.
    threads = std::min<long long>(threads, static_cast<long long>(std::max<std::size_t>(built.size(), 1)));
    // Both vectors get their full size before the threads start and are not resized while they
    // run. Each index is handled by one thread, which writes only its own elements, so no lock is
    // needed.
    std::vector<PyDesign> out(built.size());
    std::vector<Problems> problems(built.size());
    {
        py::gil_scoped_release unlocked;
        // The shared counter gives out each index once, so a thread that finishes early takes the
        // next design. A result goes to the place of its index, which keeps the order of specs for
        // any number of threads.
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t k; (k = next++) < built.size();) designer::design_request(built[k], out[k].d, problems[k]);
        };
        std::vector<std::thread> pool;
        // Starts at 1 because the calling thread does a share itself: with 4 threads, 3 are
        // created here and work() below is the fourth.
        for (long long t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        // The joins must come before the end of this block, since the threads use next and work,
        // and out may be read only when all have finished.
        for (std::thread& t : pool) t.join();
    }
    // Problems are examined after all the designs have run, in list order. The error therefore
    // names the lowest failing index and not the one that failed first in time, and the finished
    // designs are dropped with it.
    for (std::size_t k = 0; k < built.size(); ++k) {
        for (auto& p : problems[k]) p.where = "specs[" + std::to_string(k) + "]: " + p.where;
        if (!problems[k].empty()) refuse(problems[k]);
    }
    return out;
}

PyDesign load(const py::object& file) {
    const std::string path = path_of(file);
    std::string contents;
    // A file that cannot be read and one whose contents are refused both raise ValueError with the
    // path in front.
    if (const FileResult r = read_whole_file(path, contents); !r.ok)
        throw py::value_error(path + ": " + r.error);
    const exporter::LoadOutcome loaded = exporter::load_export_design(contents);
    if (!loaded.ok) throw py::value_error(path + ": " + loaded.problem);
    PyDesign out;
    out.d.spec = loaded.design.spec;
    out.d.result = loaded.design.result;
    // No design run supplies a pi for a loaded file, so the start-up value is set.
    out.d.pi = STARTUP_PI;
    // Judged anew from the loaded specification and result, so both must be in place before this
    // call.
    out.d.meets = satisfies_specifications(out.d.spec, out.d.result);
    out.from_file = true;
    // write() hands this path to write_output_file, so that saving or plotting cannot replace the
    // file the design came from.
    out.source = path;
    return out;
}

// --- What a design gives ---------------------------------------------------

template <typename T, std::size_t M>
py::array_t<T> one_based(const std::array<T, M>& values, std::int32_t count) {
    // The engine's arrays count from 1, so element 0 is skipped: a count of 3 copies values[1] to
    // values[3] into out[0] to out[2]. The count must be at most M - 1. The result is a copy, so
    // changing it in Python leaves the design as it was.
    py::array_t<T> out(count);
    std::copy(values.begin() + 1, values.begin() + 1 + count, out.mutable_data());
    return out;
}

py::object quantized(const PyDesign& p) {
    if (p.d.result.is_quantized == 0) return py::none();
    // The codes and scale as the export reads them from the design's file.
    const exporter::LoadOutcome loaded =
        exporter::load_export_design(coefficient_file_text(p.d.spec, p.d.result));
    if (!loaded.ok) throw py::value_error(loaded.problem);
    // The codes come straight from the design, and only the scale is taken from the text read
    // back.
    return py::cast(Quantized{one_based(p.d.result.quantized_values, p.d.spec.length),
                              p.d.result.quantization_bits, static_cast<double>(loaded.design.scale)});
}

py::list bands_of(const FilterSpec& s) {
    py::list out;
    for (std::int32_t b = 1; b <= s.band_count; ++b) {
        // Edges are stored in pairs from index 1: band 1 has edges[1] and edges[2], band 2 has
        // edges[3] and edges[4]. Values and ripples have one entry a band, also from 1.
        const double lo = s.edges[2 * b - 1], hi = s.edges[2 * b], v = s.values[b], r = s.ripples[b];
        out.append(s.response_kind == RESPONSE_HILBERT ? py::make_tuple(lo, hi, r) : py::make_tuple(lo, hi, v, r));
    }
    return out;
}

// The one place where save and export get their text. A format that cannot express the design,
// such as coe without quantization, ends in a ValueError with the reason.
std::string text_of(const PyDesign& p, OutputFormat format, const std::string& name) {
    std::string text, problem;
    if (!designer::design_text(p.d, format, name, text, problem)) throw py::value_error(problem);
    return text;
}

// p.source is empty for a design made here and holds the loaded file's path otherwise.
void write(const PyDesign& p, const std::string& path, const std::string& bytes) {
    std::string reason;
    if (!designer::write_output_file(path, bytes, p.source, reason)) throw py::value_error(path + ": " + reason);
}

void save(const PyDesign& p, const py::object& path) { write(p, path_of(path), text_of(p, OutputFormat::Flt, "")); }

std::string export_text(const PyDesign& p, const std::string& format, const std::string& name) {
    // An unknown name gives an empty optional, which must be tested before it is dereferenced. Flt
    // is a known format but is refused, since save() is the way to write it.
    const std::optional<OutputFormat> f = designer::output_format_named(format);
    if (!f || *f == OutputFormat::Flt)
        throw py::value_error("format: txt, csv, json, c or coe, not '" + format + "' (save() writes the .FLT file)");
    return text_of(p, *f, name);
}

void plot(const PyDesign& p, const std::string& kind, const py::object& file) {
    const std::string path = path_of(file);
    // The kind and the file ending are both settled before any drawing, so a wrong argument fails
    // at once.
    PlotImageKind k = PlotImageKind::Magnitude;
    if (kind == "log") k = PlotImageKind::LogMagnitude;
    else if (kind == "impulse") k = PlotImageKind::Impulse;
    else if (kind != "magnitude") throw py::value_error("kind: 'magnitude', 'log' or 'impulse', not '" + kind + "'");
    const std::optional<ImageFormat> format = image_format_of(path);
    if (!format) throw py::value_error(path + ": the file name must end in .png, .svg or .pdf");
    std::string bytes, error;
    bool ok = false;
    {
        // Rendering uses the C++ design and a C++ path only, so it can run without the GIL. The
        // image is completed in memory and written afterwards, so a failed rendering leaves an
        // existing file untouched.
        py::gil_scoped_release unlocked;
        ok = render_plot_image(p.d.spec, designer::design_taps(p.d), k, *format, bytes, error);
    }
    if (!ok) throw py::value_error(path + ": " + error);
    write(p, path, bytes);
}

// The report as the printer copy has it, without printer control bytes: the
// convergence warning of a design that did not converge, then the head, the
// impulse response listing, the band characteristics and the specification
// test's warning.
std::string report(const PyDesign& p) {
    ReportLines lines;
    // Asks the same flag as the warning property, so the text opens with this warning exactly when
    // that property is True.
    if (p.d.result.warning != 0) lines = convergence_warning();
    const ReportLines copy = design_report(p.d.spec, p.d.result);
    lines.insert(lines.end(), copy.begin(), copy.end());
    return report_text(lines);
}

// Gives text such as Design(type='lowpass', fs=8.0, length=31), with bits added when quantized.
// The frequency goes through Python's own float text, because std::to_string would print 8.000000.
std::string design_repr(const PyDesign& p) {
    return std::string("Design(type='") + TYPE_NAMES[std::clamp(p.d.spec.type, 0, 7)] +
           "', fs=" + std::string(py::str(py::float_(p.d.spec.sampling_khz))) +
           ", length=" + std::to_string(p.d.spec.length) +
           (p.d.result.is_quantized ? ", bits=" + std::to_string(p.d.result.quantization_bits) : "") + ")";
}

void add_design_class(py::module_& m) {
    // quantized() can hand its result to Python only because this type is registered, as py::cast
    // fails for an unknown class.
    py::class_<Quantized>(m, "Quantized", "A design's quantization: taps = codes * scale, exactly.")
        .def_readonly("codes", &Quantized::codes, "The integer codes (int32), one a tap.")
        .def_readonly("bits", &Quantized::bits, "The word length, 4..16 bits.")
        .def_readonly("scale", &Quantized::scale, "The power of two the codes are multiplied by.")
        .def("__repr__", [](const Quantized& q) {
            return "Quantized(bits=" + std::to_string(q.bits) + ", scale=" + std::string(py::str(py::float_(q.scale))) +
                   ")";
        });

    // No constructor is bound, so Python obtains a Design only from the module's functions. The
    // array properties build a new array at each access, so code that reads taps in a loop does
    // better to keep it in a variable.
    py::class_<PyDesign>(m, "Design",
                         "A design of the package's engine (pmfir.design) or read from a coefficient file\n"
                         "(pmfir.load), as the coefficient file holds it.")
        .def_property_readonly(
            "type", [](const PyDesign& p) { return TYPE_NAMES[std::clamp(p.d.spec.type, 0, 7)]; },
            "The filter type's name: lowpass, highpass, bandpass, bandstop, multiband, differentiator, hilbert.")
        .def_property_readonly(
            "fs", [](const PyDesign& p) { return static_cast<double>(p.d.spec.sampling_khz); },
            "The sampling frequency in kHz.")
        .def_property_readonly(
            "bands", [](const PyDesign& p) { return bands_of(p.d.spec); },
            "The bands as designed, in kHz: (lower, upper, value, ripple), (lower, upper, ripple) for the\n"
            "Hilbert transformer; every ripple as a fraction (the differentiator's too, which design()\n"
            "takes in percent). The classical types' outer edges are 0 and fs/2.")
        .def_property_readonly(
            "length", [](const PyDesign& p) { return p.d.spec.length; }, "The filter length N.")
        .def_property_readonly(
            "estimate", [](const PyDesign& p) { return p.from_file ? py::object(py::none()) : py::int_(p.d.estimate); },
            "The program's length estimate for the specification (None for a loaded file).")
        .def_property_readonly(
            "designs", [](const PyDesign& p) { return p.d.designs; },
            "How many designs the length took (more than one for length='min'; 0 for a loaded file).")
        .def_property_readonly(
            "meets_specification", [](const PyDesign& p) { return p.d.meets; },
            "Whether the design passes the program's own specification test (a loaded file's deviations\n"
            "measured on its taps).")
        .def_property_readonly(
            "warning", [](const PyDesign& p) { return p.d.result.warning != 0; },
            "True when the engine warned: the exchange did not converge or a tap is not a number.")
        .def_property_readonly(
            "taps", [](const PyDesign& p) { return one_based(p.d.result.coefficients, p.d.spec.length); },
            "The taps h(1..N) in use (float32): codes * scale when quantized. Symmetric, h(k) = h(N+1-k),\n"
            "for the gains; antisymmetric, h(k) = -h(N+1-k), for the differentiator and the Hilbert\n"
            "transformer, whose response is H(f) = -j A(f) exp(-j pi f (N-1) / fs).")
        .def_property_readonly(
            "unquantized_taps",
            [](const PyDesign& p) { return one_based(p.d.result.unquantized_coefficients, p.d.spec.length); },
            "The engine's taps before any quantization (float32).")
        .def_property_readonly("quantized", &quantized, "The Quantized codes, bits and scale; None when not quantized.")
        .def_property_readonly(
            "deviation", [](const PyDesign& p) { return static_cast<double>(p.d.result.deviation); },
            "The engine's levelled weighted error.")
        .def_property_readonly(
            "deviations", [](const PyDesign& p) { return one_based(p.d.result.band_deviation, p.d.spec.band_count); },
            "Per band, the deviation measured on the taps as the report gives it (float64).")
        .def_property_readonly("report", &report,
                               "The design report's text as the printer copy has it (band characteristics, the\n"
                               "specification test's warning, the impulse response), without printer control bytes.")
        .def("save", &save, py::arg("path"),
             "Writes the coefficient file (.FLT) byte for byte as the menus write it: through a temporary\n"
             "file renamed into place, never under a name of the package, through a link, over a\n"
             "read-only file or onto the file a loaded design was read from (ValueError with the reason).")
        .def("export", &export_text, py::arg("format"), py::arg("name") = "fir",
             "The design as pmfir-export writes its coefficient file: 'txt', 'csv', 'json', 'c' (a C\n"
             "header whose definitions start with `name`) or 'coe' (a quantized design only).")
        .def("plot", &plot, py::arg("kind"), py::arg("path"),
             "Draws the 'magnitude', 'log' (dB) or 'impulse' response into `path` (.png, .svg or .pdf) as\n"
             "pmfir-design --plot does, written as save() writes.")
        .def("__repr__", &design_repr);
}

}  // namespace

void add_designs(py::module_& m) {
    // The class comes before the functions that return it, so that pybind11 can show its Python
    // name in their signatures.
    add_design_class(m);
    // The defaults for length and bits are repeated in request_of_mapping, and the two places must
    // agree for design_many to treat a missing key as design() treats a missing argument.
    m.def("design", &design, py::arg("type"), py::arg("fs"), py::arg("bands"), py::arg("length") = "auto",
          py::arg("bits") = py::none(),
          "Designs with the package's engine exactly as the menus and pmfir-design do.\n\n"
          "type: lowpass, highpass, bandpass, bandstop, multiband, differentiator, hilbert, or 1..7.\n"
          "fs: the sampling frequency in kHz.\n"
          "bands: (lower, upper, value, ripple) per band in kHz, as pmfir-design's --band; (lower, upper,\n"
          "    ripple) for the Hilbert transformer. The four classical types' outer edges are 0 and fs/2\n"
          "    (the decimal of fs/2 is taken for it). value is a gain, or the differentiator's slope; the\n"
          "    ripple is a fraction, the differentiator's in percent as its prompt takes it.\n"
          "length: a length 3..130, 'auto' (the program's estimate) or 'min' (the shortest length that\n"
          "    passes the program's specification test, odd and even lengths tried).\n"
          "bits: None, or 4..16 to quantize the taps.\n\n"
          "A value the menus refuse raises ValueError with the dialogue's message, naming the value.");
    m.def("estimate_length", &estimate_length, py::arg("type"), py::arg("fs"), py::arg("bands"),
          "The program's length estimate for a specification of pmfir.design's form, at least 3: the\n"
          "length that length='auto' designs where it is at most 130.");
    // The returned vector becomes a Python list through the conversions of pybind11/stl.h.
    m.def("design_many", &design_many, py::arg("specs"), py::arg("jobs") = py::none(),
          "Designs a list of specifications, each a dict with pmfir.design's parameters (type, fs, bands,\n"
          "and optionally length and bits), on `jobs` threads (None: all cores), the GIL released. The\n"
          "designs are in the order of `specs` and the same for every job count. ValueError, naming\n"
          "specs[K], for the first specification refused (none is designed then).");
    m.def("load", &load, py::arg("path"),
          "Reads a coefficient file (.FLT) through the program's own reader, with all its checks\n"
          "(ValueError with the reader's words).");
}

}  // namespace pmfir::python
