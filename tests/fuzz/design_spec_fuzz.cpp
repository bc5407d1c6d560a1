// pmfir-design's JSON specification reader and the menus' checks on any
// text: a request they pass is a specification the menus accept (the final
// check finds nothing, the counts in range), and its length estimate can
// be made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "designer/spec_build.h"
#include "designer/spec_json.h"
#include "checks/spec_checks.h"
#include "design/length_estimate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    pmfir::designer::DesignRequest request;
    pmfir::designer::Problems problems;
    if (!pmfir::designer::request_from_json(text, request, problems)) {
        if (problems.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const pmfir::designer::BuiltSpec built = pmfir::designer::build_spec(request, problems);
    if (!problems.empty()) return 0;
    const pmfir::FilterSpec& spec = built.spec;
    if (spec.band_count < 1 || spec.band_count > pmfir::MAX_BANDS || spec.edge_count != 2 * spec.band_count)
        std::abort();
    if (pmfir::spec_flags(spec) != 0) std::abort();
    if (built.bits != 0 && (built.bits < 4 || built.bits > 16)) std::abort();
    (void)pmfir::compute_length_estimate(spec);
    return 0;
}
