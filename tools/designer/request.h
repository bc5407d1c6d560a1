// A design request as the command line or a JSON specification gives it,
// before any check: the filter type, the sampling frequency, the bands, the
// length, the quantization and the engine. Values are kept as read (doubles,
// as the number grammar or the JSON reader give them); the checks of the
// menus turn them into a FilterSpec (spec_build.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pmfir::designer {

// A value and where it came from, so that a problem can name it: an option
// ("--band 2") or a JSON field ("specification.bands[1].ripple").
struct Value {
    double number = 0.0;
    std::string where;
};

struct BandRequest {
    Value lower;
    Value upper;
    std::optional<Value> value;  // the gain or the differentiator's slope; none for the Hilbert transformer
    Value ripple;
    // The ripple as the differentiator's prompt takes it, in percent (the
    // command line); a JSON specification holds the fraction, as the
    // coefficient file and the export do.
    bool ripple_in_percent = false;
    std::string where;  // the band as a whole: "--band 2", "specification.bands[1]"
};

enum class LengthMode { Auto, Min, Fixed };

struct LengthRequest {
    LengthMode mode = LengthMode::Auto;
    Value fixed;  // the typed length when Fixed
};

enum class Engine { Single, Double };

struct DesignRequest {
    std::int32_t type = 0;  // LOWPASS .. HILBERT_TRANSFORMER
    std::string type_where;
    Value sampling;
    std::vector<BandRequest> bands;
    std::string bands_where;  // where a missing band is reported
    LengthRequest length;
    std::optional<Value> bits;
    std::optional<Engine> engine;  // none: the single engine up to 130 taps
    std::optional<Value> grid_density;
    // The edges are those a design leaves in its record (the export's whole
    // object): each stands for the fraction of the sampling frequency the
    // engine designed with, whose product with the sampling frequency it is.
    bool edges_as_designed = false;
};

// One problem of a request: what it concerns and what is wrong, in the
// dialogue's words where the dialogue has them.
struct Problem {
    std::string where;
    std::string message;
};

using Problems = std::vector<Problem>;

// The problems as one text, a line each: "WHERE: MESSAGE".
std::string problems_text(const Problems& problems);

}  // namespace pmfir::designer
