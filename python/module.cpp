// pmfir._pmfir: the library floor for Python. Every error of the C++ side
// comes back as a status or a problem text; it becomes a Python exception
// here, at the edge, and nowhere else.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

#include "formats/export_design.h"
#include "module_parts.h"
#include "platform/files.h"

namespace py = pybind11;

namespace {

using pmfir::exporter::ExportDesign;

// A design as Python sees it: the records the coefficient file holds.
struct PyDesign {
    ExportDesign design;
};

py::array_t<float> float_taps(const std::array<float, pmfir::LENGTH_MAX + 1>& taps, std::int32_t length) {
    py::array_t<float> out(length);
    auto view = out.mutable_unchecked<1>();
    for (std::int32_t i = 0; i < length; ++i) view(i) = taps[i + 1];
    return out;
}

PyDesign load(const std::string& path) {
    std::string contents;
    if (const pmfir::FileResult r = pmfir::read_whole_file(path, contents); !r.ok)
        throw py::value_error(path + ": " + r.error);
    const pmfir::exporter::LoadOutcome loaded = pmfir::exporter::load_export_design(contents);
    if (!loaded.ok) throw py::value_error(path + ": " + loaded.problem);
    return PyDesign{loaded.design};
}

}  // namespace

PYBIND11_MODULE(_pmfir, m) {
    m.doc() = "pmfir: linear-phase FIR filter design (the package's engine and a long-filter engine)";
    m.attr("__version__") = PMFIR_VERSION;

    py::class_<PyDesign>(m, "Design", "A design of the package's engine, as the coefficient file holds it.")
        .def_property_readonly(
            "length", [](const PyDesign& d) { return d.design.spec.length; }, "The filter length N.")
        .def_property_readonly(
            "taps", [](const PyDesign& d) { return float_taps(d.design.taps, d.design.spec.length); },
            "The taps h(1..N) in use (float32): code x scale when quantized.");

    pmfir::python::add_remez(m);
    m.def("load", &load, py::arg("path"),
          "Reads a coefficient file (.FLT) through the program's own reader, with all its checks.");
}
