// pmfir._pmfir._remez: the call shape users know, designed by the
// long-filter engine. The arguments are checked here, at the edge, into a
// LongSpec; the design runs without the GIL. The package's remez()
// (pmfir/__init__.py) raises DesignError on a result that did not converge.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "design/long/long_design.h"
#include "module_parts.h"

namespace py = pybind11;

namespace pmfir::python {

namespace {

using longfir::LongBand;
using longfir::LongKind;
using longfir::LongResult;
using longfir::LongSpec;
using longfir::LongStatus;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The largest iteration limit and grid density a call may ask for.
constexpr long long MAX_ITERATIONS_LIMIT = 1000000;
// Both limits are far below the int32_t maximum, so remez_spec can check a long long against them
// and then narrow it without losing digits.
constexpr long long GRID_DENSITY_LIMIT = 256;

// What a design reached, as Python sees it.
struct RemezResult {
    // Starts as InvalidSpec, so a result that nobody filled in does not read as converged.
    LongStatus status = LongStatus::InvalidSpec;
    std::string reason;
    // remez fills this struct by position, so the order of the fields is part of the contract.
    // Swapping two doubles such as gap and delta would still compile and give Python the wrong
    // numbers.
    double gap = 0, delta = 0, max_error = 0;
    std::int32_t iterations = 0, terms = 0;
    std::vector<double> band_errors;
};

// A sequence of numbers (or anything NumPy takes as one) as doubles; a
// null array when it is not one (text is not).
Doubles numbers_of(const py::handle& values) {
    // Text is singled out because NumPy, asked for doubles, will parse a string such as "0.5" as a
    // number.
    const bool text = py::isinstance<py::str>(values) || py::isinstance<py::bytes>(values);
    // None and text become a null handle, for which ensure gives a null array. ensure also clears
    // the Python error of a failed conversion, so the caller must test the result and raise its
    // own message.
    return Doubles::ensure(values.is_none() || text ? py::handle() : values);
}

// A whole number, as Python's operator.index takes one (int, numpy.int64;
// not a float, not a bool).
long long whole_number(const py::handle& value, const char* name) {
    // Python's bool is a subclass of int and passes PyIndex_Check, so it has to be refused by
    // name; otherwise True would count as 1.
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr()))
        throw py::value_error(std::string(name) + " must be a whole number, not " +
                              std::string(py::str(py::type::of(value).attr("__name__"))));
    // PyNumber_Index returns a new reference. reinterpret_steal takes it over, and the temporary
    // object lives until the end of this statement, so the integer is still alive while it is read
    // and is released afterwards.
    const long long n = PyLong_AsLongLong(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())).ptr());
    // -1 is both a legal value and the error mark, so only a pending Python error tells them
    // apart. An integer beyond 64 bits, such as 2**70, ends here; the error is cleared first so
    // that the ValueError takes its place.
    if (n == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error(std::string(name) + " is out of range");
    }
    return n;
}

// Takes what Python can turn into a float, NumPy scalars included, but not bool or text. NaN and
// infinity pass, so a caller that needs a finite value must test for it, as remez_spec does for
// fs.
double real_number(const py::handle& value, const char* name) {
    if (py::isinstance<py::bool_>(value) || !PyNumber_Check(value.ptr()) || py::isinstance<py::str>(value))
        throw py::value_error(std::string(name) + " must be a number");
    // A complex number passes PyNumber_Check but fails in this conversion, as does an integer too
    // large for a double. As in whole_number, -1.0 alone is no failure; a pending error must go
    // with it.
    const double v = PyFloat_AsDouble(value.ptr());
    if (v == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error(std::string(name) + " must be a real number");
    }
    return v;
}

// A number of a list or tuple as a double: Python's own int and float only
// (anything else goes through NumPy).
bool plain_number(PyObject* item, double& value) {
    // The exact type checks leave out subclasses: bool under int, and numpy.float64 under float.
    // Such items make the quick way give up, and the NumPy way decides about them.
    if (!PyFloat_CheckExact(item) && !PyLong_CheckExact(item)) return false;
    value = PyFloat_AsDouble(item);
    // An integer too large for a double, such as 10**400, sets an overflow error. It must be
    // cleared before returning false, since the caller goes on to make further Python calls.
    if (value == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    return true;
}

// The quick way for the common call, a list or tuple of plain numbers (or,
// with `pairs`, of pairs of them): without building a NumPy array. False
// for anything else.
bool plain_numbers(const py::handle& values, bool pairs, std::vector<double>& out) {
    // The pointers into the sequence are borrowed and no reference is taken, so they hold only
    // while the caller keeps the object alive and the GIL is held.
    PyObject* seq = values.ptr();
    // The PySequence_Fast macros below read the object's memory directly and are valid for lists
    // and tuples only, so this test must come first.
    if (!PyList_CheckExact(seq) && !PyTuple_CheckExact(seq)) return false;
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
    PyObject** items = PySequence_Fast_ITEMS(seq);
    // An empty sequence is left to the NumPy way, whose callers word the error. The return also
    // protects items[0] on the next line.
    if (n == 0) return false;
    // The first item settles the form for the whole sequence. [0, 0.1, 0.2, 0.5] is flat and [(0,
    // 0.1), (0.2, 0.5)] is nested, and both give the same four numbers; a mixture of the two
    // returns false.
    const bool nested = pairs && (PyList_CheckExact(items[0]) || PyTuple_CheckExact(items[0]));
    // A later return of false can leave some numbers in out, so callers must use it only after
    // true.
    out.clear();
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (!nested) {
            double v = 0;
            if (!plain_number(items[i], v)) return false;
            out.push_back(v);
            continue;
        }
        PyObject* pair = items[i];
        if ((!PyList_CheckExact(pair) && !PyTuple_CheckExact(pair)) || PySequence_Fast_GET_SIZE(pair) != 2) return false;
        double lo = 0, hi = 0;
        if (!plain_number(PySequence_Fast_ITEMS(pair)[0], lo) || !plain_number(PySequence_Fast_ITEMS(pair)[1], hi))
            return false;
        out.push_back(lo);
        out.push_back(hi);
    }
    return true;
}

// The band edges as a flat list: 2K numbers, or K pairs (an array of shape
// (K, 2)).
std::vector<double> flat_edges(const py::handle& bands) {
    // Two ways to the same result: plain lists and tuples are read directly, and the rest goes
    // through NumPy, which also words the errors for input the quick way refused.
    std::vector<double> quick;
    if (plain_numbers(bands, true, quick)) {
        // Only a flat list can be odd here, because each nested pair adds two numbers.
        if (quick.size() % 2 != 0)
            throw py::value_error("bands must hold an even number of edges, two per band, not " +
                                  std::to_string(quick.size()));
        return quick;
    }
    const Doubles a = numbers_of(bands);
    if (!a) throw py::value_error("bands must be a sequence of band edges: a flat sequence or (lower, upper) pairs");
    // Only a second dimension of exactly 2 counts as pairs. Shape (3, 2) gives six edges, while
    // shape (2, 3) and a single number without dimensions are refused below.
    const bool pairs = a.ndim() == 2 && a.shape(1) == 2;
    if (!(a.ndim() == 1 || pairs))
        throw py::value_error("bands must be a flat sequence of edges or an array of shape (K, 2), not of shape " +
                              std::string(py::str(a.attr("shape"))));
    // Doubles is declared c_style, so the data lie row by row and a (K, 2) array reads as lower,
    // upper, lower, upper. A column-ordered array has been copied into that order by the
    // conversion.
    std::vector<double> edges(a.data(), a.data() + a.size());
    if (edges.empty() || edges.size() % 2 != 0)
        throw py::value_error("bands must hold an even number of edges, two per band, not " +
                              std::to_string(edges.size()));
    return edges;
}

// Gives exactly one value per band or raises, which lets checked_bands index desired and weight
// without a test of its own. A single number is not spread over the bands.
std::vector<double> per_band(const py::handle& values, std::size_t bands, const char* name) {
    std::vector<double> quick;
    // A quick result of the wrong length is not refused here but read again through NumPy, so the
    // count error is worded in one place. Three values for two bands end as "must hold one value
    // per band (2), not 3".
    if (plain_numbers(values, false, quick) && quick.size() == bands) return quick;
    const Doubles a = numbers_of(values);
    if (!a || a.ndim() != 1)
        throw py::value_error(std::string(name) + " must be a flat sequence of numbers, one per band");
    if (static_cast<std::size_t>(a.size()) != bands)
        throw py::value_error(std::string(name) + " must hold one value per band (" + std::to_string(bands) +
                              "), not " + std::to_string(a.size()));
    return {a.data(), a.data() + a.size()};
}

// The names are matched exactly, case included. 'bandpass' stands for every design with a constant
// desired value per band, so a lowpass with desired values 1 and 0 also uses it.
LongKind kind_named(const std::string& type) {
    if (type == "bandpass") return LongKind::Gains;
    if (type == "differentiator") return LongKind::Differentiator;
    if (type == "hilbert") return LongKind::Hilbert;
    throw py::value_error("type must be 'bandpass', 'differentiator' or 'hilbert', not '" + type + "'");
}

// Formats through Python's float, so messages show the digits a Python user would see.
// std::to_string has six fixed decimals and would show a gap of 3e-07 as 0.000000.
std::string number_text(double v) { return std::string(py::str(py::float_(v))); }

// The bands in fractions of the sampling rate, checked: finite, within
// 0..fs/2, each above the one before.
std::vector<LongBand> checked_bands(const std::vector<double>& edges, const std::vector<double>& desired,
                                    const std::vector<double>& weight, double fs) {
    // Needs two edges and one weight for each desired value; remez_spec has made sure of the
    // sizes. Messages count bands from 1 and quote the edges in the caller's own units, before the
    // division by fs.
    std::vector<LongBand> bands;
    for (std::size_t b = 0; b < desired.size(); ++b) {
        const double lower = edges[2 * b], upper = edges[2 * b + 1];
        const std::string band = "band " + std::to_string(b + 1) + " [" + number_text(lower) + ", " +
                                 number_text(upper) + "]";
        // Comes before the comparisons so that NaN and infinity get their own message and not a
        // misleading one about order.
        if (!std::isfinite(lower) || !std::isfinite(upper))
            throw py::value_error(band + ": band edges must be finite numbers");
        if (!(upper > lower)) throw py::value_error(band + ": its upper edge must be above its lower edge");
        // edges[2 * b - 1] is the upper edge of the band before. Equality passes, so a band may
        // begin exactly where the last one ended; only an overlap is refused.
        if (b > 0 && lower < edges[2 * b - 1])
            throw py::value_error(band + ": the bands must be in increasing order, each above the one before");
        if (lower < 0.0 || upper > fs / 2)
            throw py::value_error(band + ": band edges must lie within 0 and fs/2 (" + number_text(fs / 2) + ")");
        if (!std::isfinite(desired[b]))
            throw py::value_error("desired value of band " + std::to_string(b + 1) + " must be a finite number");
        if (!std::isfinite(weight[b]) || !(weight[b] > 0.0))
            throw py::value_error("weight of band " + std::to_string(b + 1) + " must be a positive number, not " +
                                  number_text(weight[b]));
        // Dividing by fs turns the caller's units into the engine's. With fs = 48000, a band from
        // 6000 to 12000 becomes 0.125 to 0.25, and the limit fs/2 becomes 0.5.
        bands.push_back(LongBand{lower / fs, upper / fs, desired[b], weight[b]});
    }
    if (bands.size() > static_cast<std::size_t>(longfir::LONG_BANDS_MAX))
        throw py::value_error("at most " + std::to_string(longfir::LONG_BANDS_MAX) + " bands, not " +
                              std::to_string(bands.size()));
    return bands;
}

// The order of the checks decides which error a call with several mistakes gets: numtaps, fs,
// grid_density, type, the array shapes, the band values, and maxiter last. The GIL must be held,
// because the arguments are Python objects.
LongSpec remez_spec(const py::handle& numtaps, const py::handle& bands, const py::handle& desired,
                    const py::handle& weight, const std::string& type, const py::handle& fs,
                    const py::handle& grid_density, const py::handle& maxiter) {
    const long long n = whole_number(numtaps, "numtaps");
    if (n < longfir::LONG_LENGTH_MIN || n > longfir::LONG_LENGTH_MAX)
        throw py::value_error("numtaps must lie within " + std::to_string(longfir::LONG_LENGTH_MIN) + " and " +
                              std::to_string(longfir::LONG_LENGTH_MAX) + ", not " + std::to_string(n));
    // Without fs the rate is 1, so the edges are already fractions of the sampling rate and must
    // lie within 0 and 0.5.
    const double rate = fs.is_none() ? 1.0 : real_number(fs, "fs");
    if (!std::isfinite(rate) || !(rate > 0.0)) throw py::value_error("fs must be a positive number");
    const long long density = whole_number(grid_density, "grid_density");
    if (density < 1 || density > GRID_DENSITY_LIMIT)
        throw py::value_error("grid_density must lie within 1 and " + std::to_string(GRID_DENSITY_LIMIT));
    const LongKind kind = kind_named(type);
    const std::vector<double> edges = flat_edges(bands);
    // The number of bands comes from the edges alone; desired and weight are then measured against
    // it.
    const std::size_t count = edges.size() / 2;
    const std::vector<double> gains = per_band(desired, count, "desired");
    // No weight means 1.0 for each band, so errors count equally in all of them.
    const std::vector<double> weights =
        weight.is_none() ? std::vector<double>(count, 1.0) : per_band(weight, count, "weight");
    LongSpec spec;
    spec.length = static_cast<std::int32_t>(n);
    spec.kind = kind;
    spec.bands = checked_bands(edges, gains, weights, rate);
    spec.grid_density = static_cast<std::int32_t>(density);
    // With None the field is left alone and LongSpec's own default limit stays in force.
    if (!maxiter.is_none()) {
        const long long limit = whole_number(maxiter, "maxiter");
        if (limit < 1 || limit > MAX_ITERATIONS_LIMIT)
            throw py::value_error("maxiter must lie within 1 and " + std::to_string(MAX_ITERATIONS_LIMIT));
        spec.max_iterations = static_cast<std::int32_t>(limit);
    }
    return spec;
}

py::tuple remez(const py::object& numtaps, const py::object& bands, const py::object& desired,
                const py::object& weight, const std::string& type, const py::object& fs,
                const py::object& grid_density, const py::object& maxiter) {
    // The arguments are read completely before the GIL is released, since Python objects may not
    // be touched without it.
    const LongSpec spec = remez_spec(numtaps, bands, desired, weight, type, fs, grid_density, maxiter);
    LongResult r;
    {
        // The inner block ends the release: its destructor takes the GIL back before the error or
        // the array below is made, and also when design_long throws.
        py::gil_scoped_release unlocked;
        r = longfir::design_long(spec);
    }
    // A design that merely did not converge is not an error here: its taps are returned with the
    // status, and the caller decides. Only a specification without a usable result raises.
    if (r.status == LongStatus::InvalidSpec || r.status == LongStatus::Degenerate || r.taps.empty())
        throw py::value_error("this specification cannot be designed: " + r.reason);
    // The new array owns its memory and the taps are copied into it, so it does not depend on r,
    // which ends with this call.
    py::array_t<double> taps(static_cast<py::ssize_t>(r.taps.size()));
    std::copy(r.taps.begin(), r.taps.end(), taps.mutable_data());
    RemezResult out{r.status, r.reason, r.gap, r.delta, r.max_error, r.iterations, r.terms, r.band_errors};
    return py::make_tuple(taps, out);
}

// The argument checks alone, for the benchmark of the binding's overhead.
void check_arguments(const py::object& numtaps, const py::object& bands, const py::object& desired,
                     const py::object& weight, const std::string& type, const py::object& fs,
                     const py::object& grid_density, const py::object& maxiter) {
    (void)remez_spec(numtaps, bands, desired, weight, type, fs, grid_density, maxiter);
}

// A short form for the console; reason, max_error, terms and band_errors are left out and must be
// read from their properties.
std::string result_repr(const RemezResult& r) {
    return "RemezResult(status='" + std::string(longfir::long_status_name(r.status)) +
           "', gap=" + number_text(r.gap) + ", delta=" + number_text(r.delta) +
           ", iterations=" + std::to_string(r.iterations) + ")";
}

}  // namespace

// Registering RemezResult is what lets make_tuple in remez hand one to Python. No constructor is
// bound and the properties are read-only, so Python gets these objects only from a design.
// band_errors builds a new array at each access, so changing that array does not change the
// result.
void add_remez(py::module_& m) {
    py::class_<RemezResult>(m, "RemezResult",
                            "What a design of pmfir.remez reached: whether it converged, the optimality gap,\n"
                            "the levelled error, the iterations and the largest error in each band.")
        .def_property_readonly(
            "converged", [](const RemezResult& r) { return r.status == LongStatus::Converged; },
            "True when the optimality gap fell below the engine's tolerance (1e-6): the taps are the\n"
            "minimax optimum to that relative accuracy.")
        .def_property_readonly(
            "status", [](const RemezResult& r) { return std::string(longfir::long_status_name(r.status)); },
            "'converged', 'not converged' or 'below the precision floor' (the optimum's error lies below\n"
            "what double precision resolves).")
        .def_readonly("reason", &RemezResult::reason, "Why the design did not converge; empty when it did.")
        .def_readonly("gap", &RemezResult::gap,
                      "The optimality gap (max|E| - delta) / delta on the engine's search: how far, relatively,\n"
                      "the largest weighted error can be above the optimum's.")
        .def_readonly("delta", &RemezResult::delta,
                      "The levelled weighted error on the final reference (a lower bound of the optimum's).")
        .def_readonly("max_error", &RemezResult::max_error,
                      "The largest weighted error max|W (D - A)| on the engine's search.")
        .def_readonly("iterations", &RemezResult::iterations, "Exchanges of the full-length design.")
        .def_readonly("terms", &RemezResult::terms,
                      "r, the cosine (or sine) terms of the amplitude; an optimum alternates at r + 1 points.")
        .def_property_readonly(
            "band_errors",
            [](const RemezResult& r) { return py::array_t<double>(static_cast<py::ssize_t>(r.band_errors.size()),
                                                                  r.band_errors.data()); },
            "Per band, the largest unweighted error max|D(f) - A(f)| on the engine's search.")
        .def("__repr__", &result_repr);

    // No argument has a default, so the caller must pass all eight, with None for an absent
    // weight, fs or maxiter. type is the one converted by pybind11 itself: a value that is not
    // text raises TypeError before remez runs.
    m.def("_remez", &remez, py::arg("numtaps"), py::arg("bands"), py::arg("desired"), py::arg("weight"),
          py::arg("type"), py::arg("fs"), py::arg("grid_density"), py::arg("maxiter"),
          "The long engine's design of pmfir.remez's arguments: (taps, RemezResult), whether or not it\n"
          "converged. ValueError for arguments that are no specification.");
    // Takes the same arguments under the same names as _remez, so one call can be timed against
    // both. It returns None, or raises the same ValueError.
    m.def("_remez_arguments", &check_arguments, py::arg("numtaps"), py::arg("bands"), py::arg("desired"),
          py::arg("weight"), py::arg("type"), py::arg("fs"), py::arg("grid_density"), py::arg("maxiter"),
          "_remez's argument checks without the design (the binding's own cost, for the benchmark).");
}

}  // namespace pmfir::python
