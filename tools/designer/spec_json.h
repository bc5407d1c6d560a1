// A design request from a JSON specification: an object with
// `specification` as pmfir-export --format json writes it (type, sampling_khz,
// nyquist_khz, grid_density, bands with lower_edge_khz, upper_edge_khz, gain
// or slope, ripple) and optionally `length` (a number, "auto" or "min"),
// `bits` and `engine`; or the whole object the export writes, whose design's
// length and quantization's bits are taken.
#pragma once

#include <string_view>

#include "designer/request.h"

namespace pmfir::designer {

// The largest specification a file or a batch line may hold.
constexpr std::size_t SPEC_TEXT_LIMIT = std::size_t{1} << 20;

// Reads the request of a JSON text; false with the problems (each naming
// the field) when the text is not such an object or a field is wrong.
bool request_from_json(std::string_view text, DesignRequest& request, Problems& problems);

}  // namespace pmfir::designer
