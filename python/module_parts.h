// The parts of pmfir._pmfir, each registering its functions and classes on
// the module.
#pragma once

#include <pybind11/pybind11.h>

namespace pmfir::python {

// remez: the long-filter engine in the call shape users know.
void add_remez(pybind11::module_& m);
// design, load, estimate_length, design_many and the Design they give: the
// package's engine through the design command's request, checks and outputs.
void add_designs(pybind11::module_& m);

}  // namespace pmfir::python
