// A design request through the checks the menus make, into the
// specification the menus would have built from the same answers.
#pragma once

#include <cstdint>

#include "design/long/long_design.h"
#include "design/records.h"
#include "designer/request.h"

namespace pmfir::designer {

// The longest filter of the package's engine and of the long engine, and
// whether this build has the latter.
constexpr std::int32_t SINGLE_ENGINE_LENGTH_MAX = LENGTH_MAX;
constexpr std::int32_t LONG_LENGTH_MAX = longfir::LONG_LENGTH_MAX;
constexpr bool LONG_ENGINE_AVAILABLE = true;

struct BuiltSpec {
    FilterSpec spec;                  // edges in kHz, as the entry leaves them; length 0 for auto and min
    std::int32_t bits = 0;            // 0: not quantized
    LengthMode length_mode = LengthMode::Auto;
    Engine engine = Engine::Single;
    bool engine_given = false;  // else the length decides
};

// Checks every value of the request as the menus check the answers, in the
// order they ask for them, and then the whole specification as their final
// check does. Every problem found is added to `problems` (a request with a
// problem builds no specification).
BuiltSpec build_spec(const DesignRequest& request, Problems& problems);

}  // namespace pmfir::designer
