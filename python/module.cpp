// pmfir._pmfir: the library floor for Python. Every error of the C++ side
// comes back as a status or a problem text; it becomes a Python exception
// here, at the edge, and nowhere else.
#include <pybind11/pybind11.h>

#include "module_parts.h"

PYBIND11_MODULE(_pmfir, m) {
    m.doc() = "pmfir: linear-phase FIR filter design (the package's engine and a long-filter engine)";
    m.attr("__version__") = PMFIR_VERSION;
    pmfir::python::add_remez(m);
    pmfir::python::add_designs(m);
}
