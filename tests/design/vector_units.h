// The tests that run every vector unit on the same arguments: one instance
// of the test per unit, named after it, and a unit the processor lacks
// skipped with the reason instead of running on a narrower one unsaid.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "design/vector_unit.h"

namespace pmfir {

// The unit by name in the test's parameter.
inline void PrintTo(VectorUnit unit, std::ostream* out) { *out << unit_name(unit); }

namespace test {

inline std::string unit_test_name(const testing::TestParamInfo<VectorUnit>& info) { return unit_name(info.param); }

}  // namespace test
}  // namespace pmfir

// In a test's body: skips the test where the processor lacks unit.
#define SKIP_UNLESS_PROCESSOR_HAS(unit)                                                                  \
    if (!::pmfir::processor_has(unit))                                                                 \
    GTEST_SKIP() << "the processor has no " << ::pmfir::unit_name(unit) << " (its widest unit is " \
                 << ::pmfir::unit_name(::pmfir::processor_unit()) << ")"
