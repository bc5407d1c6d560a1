/*
 * Turns a filter's specification and taps into a complete PNG, SVG or PDF file held in a string.
 * render_plot_image makes the cairo surface, and draw paints the white ground and picks the
 * impulse or the frequency picture. Either picture first fixes its value ranges in a Frame, which
 * maps values to points, then paints the axes and the data over them. Drawing is done in points
 * for all three formats; only the PNG is scaled. The cairo context carries colour, line width and
 * path along, so a path must be stroked or filled before the colour changes.
 */
#include "formats/plot_image.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace pmfir {

namespace {

// The frame of the plot inside the picture, in points.
constexpr double LEFT = 78.0;
constexpr double RIGHT = 24.0;
constexpr double TOP = 44.0;
constexpr double BOTTOM = 58.0;
constexpr double TITLE_SIZE = 14.0;
constexpr double LABEL_SIZE = 12.0;
constexpr double NUMBER_SIZE = 10.0;
constexpr double TICK = 5.0;
constexpr int TARGET_TICKS = 8;
constexpr int RESPONSE_SAMPLES = 2048;
// The lowest level shown, a magnitude of 1e-8; it also stands in for the logarithm of zero.
constexpr double DB_FLOOR = -160.0;
constexpr PlotColour GRID_COLOUR{0.85, 0.85, 0.85};
constexpr PlotColour INK{0.0, 0.0, 0.0};

// Indexed by type - LOWPASS, so the order must follow the type numbers up to HILBERT_TRANSFORMER.
constexpr const char* TYPE_TITLES[] = {"Lowpass",   "Highpass",       "Bandpass",           "Bandstop",
                                       "Multiband", "Differentiator", "Hilbert transformer"};

// The index must not be negative: the conversion would wrap it to a huge one.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

// hi must be greater than lo, since the ticks and the Frame divide by or take the logarithm of the
// span.
struct Range {
    double lo = 0.0;
    double hi = 1.0;
};

// Ticks at a step of 1, 2 or 5 times a power of ten, about TARGET_TICKS of
// them across the range.
struct Ticks {
    double first = 0.0;
    double step = 1.0;
    int count = 0;
    int decimals = 0;
};

// For 0 to 4, raw is 0.5 and power 0.1, so the step is 0.5 with 9 ticks and one decimal. For -100
// to 10, raw is 13.75, the step 20, and 6 ticks run from -100 to 0.
Ticks ticks_for(Range r) {
    const double raw = (r.hi - r.lo) / TARGET_TICKS;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        // Takes the first step not below raw, so the range holds at most TARGET_TICKS steps.
        if (step >= raw) break;
    }
    Ticks t;
    t.step = step;
    // The 1e-9 here and in the count keeps a tick that lies on an end of the range when rounding
    // puts it just outside.
    t.first = std::ceil(r.lo / step - 1e-9) * step;
    t.count = static_cast<int>(std::floor((r.hi - t.first) / step + 1e-9)) + 1;
    // A step of 0.05 has a logarithm of about -1.3, floored to -2, hence two decimals; steps of 1
    // or more get none.
    t.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return t;
}

std::string number_text(double v, int decimals) {
    // A tick computed as, say, -1e-17 would otherwise print with a minus sign before the zero.
    if (std::fabs(v) < 1e-12) v = 0.0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Maps values to points. The plot area is 618 by 348 points, so on an axis of 0 to 4 kHz, 2 kHz
// falls at 78 + 309 = 387. py subtracts from y.hi because cairo's y grows downwards.
struct Frame {
    Range x;
    Range y;
    double left = LEFT;
    double top = TOP;
    double width = PLOT_WIDTH - LEFT - RIGHT;
    double height = PLOT_HEIGHT - TOP - BOTTOM;
    double px(double v) const { return left + (v - x.lo) / (x.hi - x.lo) * width; }
    double py(double v) const { return top + (y.hi - v) / (y.hi - y.lo) * height; }
};

void colour(cairo_t* cr, PlotColour c) { cairo_set_source_rgb(cr, c.red, c.green, c.blue); }

// Places the ink box of the text, not its baseline, at (x, y): align 0 puts the left or top edge
// there, 0.5 the middle, 1 the right or bottom edge. Vertical text reads upwards, and the
// alignments turn with it.
void text_at(cairo_t* cr, const std::string& s, double x, double y, double size, double align_x, double align_y,
             bool vertical = false) {
    // Set before measuring, because the extents depend on the size.
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e{};
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (vertical) cairo_rotate(cr, -std::numbers::pi / 2.0);
    cairo_move_to(cr, -e.x_bearing - align_x * e.width, -e.y_bearing - align_y * e.height);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

// The grid, the frame, the ticks with their numbers, the axis labels and
// the title.
void draw_axes(cairo_t* cr, const Frame& f, const PlotText& text) {
    const Ticks tx = ticks_for(f.x);
    const Ticks ty = ticks_for(f.y);
    // The grid is stroked first so that the frame, the ticks and later the data cover it.
    cairo_set_line_width(cr, 0.5);
    colour(cr, GRID_COLOUR);
    for (int k = 0; k < tx.count; ++k) {
        const double x = f.px(tx.first + k * tx.step);
        cairo_move_to(cr, x, f.top);
        cairo_line_to(cr, x, f.top + f.height);
    }
    for (int k = 0; k < ty.count; ++k) {
        const double y = f.py(ty.first + k * ty.step);
        cairo_move_to(cr, f.left, y);
        cairo_line_to(cr, f.left + f.width, y);
    }
    cairo_stroke(cr);

    colour(cr, INK);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, f.left, f.top, f.width, f.height);
    for (int k = 0; k < tx.count; ++k) {
        const double x = f.px(tx.first + k * tx.step);
        cairo_move_to(cr, x, f.top + f.height);
        cairo_line_to(cr, x, f.top + f.height + TICK);
    }
    for (int k = 0; k < ty.count; ++k) {
        const double y = f.py(ty.first + k * ty.step);
        cairo_move_to(cr, f.left - TICK, y);
        cairo_line_to(cr, f.left, y);
    }
    cairo_stroke(cr);

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (int k = 0; k < tx.count; ++k) {
        const double v = tx.first + k * tx.step;
        text_at(cr, number_text(v, tx.decimals), f.px(v), f.top + f.height + TICK + 4.0, NUMBER_SIZE, 0.5, 0.0);
    }
    for (int k = 0; k < ty.count; ++k) {
        const double v = ty.first + k * ty.step;
        text_at(cr, number_text(v, ty.decimals), f.left - TICK - 4.0, f.py(v), NUMBER_SIZE, 1.0, 0.5);
    }
    text_at(cr, text.x_label, f.left + f.width / 2.0, PLOT_HEIGHT - 22.0, LABEL_SIZE, 0.5, 0.0);
    text_at(cr, text.y_label, 16.0, f.top + f.height / 2.0, LABEL_SIZE, 0.5, 0.0, true);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    text_at(cr, text.title, PLOT_WIDTH / 2.0, 14.0, TITLE_SIZE, 0.5, 0.0);
}

// |H| at f kHz of the taps.
double magnitude_at(const std::vector<double>& taps, double f, double fs) {
    // Radians per sample; f and fs need only share a unit. Counting the taps from 0 shifts the
    // phase but not the magnitude.
    const double w = 2.0 * std::numbers::pi * f / fs;
    double re = 0.0;
    double im = 0.0;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        re += taps[n] * std::cos(w * static_cast<double>(n));
        im -= taps[n] * std::sin(w * static_cast<double>(n));
    }
    return std::hypot(re, im);
}

struct Bound {
    double f1, f2;  // kHz
    double v1, v2;  // the bound at f1 and f2 (linear in between)
};

// The specification's bounds on the magnitude: a band's gain plus and minus
// its ripple (a stopband's lower bound is 0 and not drawn); the
// differentiator's slope line times 1 plus and minus its ripple.
std::vector<Bound> magnitude_bounds(const FilterSpec& spec) {
    std::vector<Bound> bounds;
    // Edges, values and ripples count from 1: band 2 has edges 3 and 4. The MAX_BANDS limit holds
    // whatever band_count says.
    for (int b = 1; b <= spec.band_count && b <= MAX_BANDS; ++b) {
        const double f1 = spec.edges[at(2 * b - 1)];
        const double f2 = spec.edges[at(2 * b)];
        const double v = spec.values[at(b)];
        const double r = spec.ripples[at(b)];
        if (spec.response_kind == RESPONSE_DIFFERENTIATOR) {
            // The ripple is relative here: slope 0.5 at 2 kHz with ripple 0.01 gives bounds of
            // 1.01 and 0.99.
            bounds.push_back({f1, f2, v * f1 * (1.0 + r), v * f2 * (1.0 + r)});
            bounds.push_back({f1, f2, v * f1 * (1.0 - r), v * f2 * (1.0 - r)});
            continue;
        }
        bounds.push_back({f1, f2, v + r, v + r});
        // Gain 1 with ripple 0.1 gives 1.1 and 0.9; a ripple larger than the gain puts the lower
        // bound at 0.
        if (v > 0.0) bounds.push_back({f1, f2, std::max(v - r, 0.0), std::max(v - r, 0.0)});
    }
    return bounds;
}

// 0.01 gives -40 dB; zero, or a value that is not a number, fails the comparison and gives
// DB_FLOOR.
double db(double m) { return m > 0.0 ? std::max(20.0 * std::log10(m), DB_FLOOR) : DB_FLOOR; }

void draw_bounds(cairo_t* cr, const Frame& f, const std::vector<Bound>& bounds, bool in_db) {
    colour(cr, BOUND_COLOUR);
    cairo_set_line_width(cr, 1.0);
    for (const Bound& b : bounds) {
        // Zero has no decibel value, so a bound that reaches it at either end is left out whole.
        if (in_db && (b.v1 <= 0.0 || b.v2 <= 0.0)) continue;
        // A sloped bound in dB is a curve: drawn in short pieces.
        constexpr int PIECES = 64;
        for (int k = 0; k <= PIECES; ++k) {
            const double t = static_cast<double>(k) / PIECES;
            const double fr = b.f1 + t * (b.f2 - b.f1);
            // Interpolated as a magnitude and only then converted, which gives the curve its true
            // shape in dB.
            const double v = b.v1 + t * (b.v2 - b.v1);
            const double y = f.py(in_db ? db(v) : v);
            if (k == 0) {
                cairo_move_to(cr, f.px(fr), y);
            } else {
                cairo_line_to(cr, f.px(fr), y);
            }
        }
        cairo_stroke(cr);
    }
}

void draw_curve(cairo_t* cr, const Frame& f, const std::vector<double>& xs, const std::vector<double>& ys) {
    // The clip keeps the curve inside the frame; without the restore it would also cut whatever is
    // drawn later.
    cairo_save(cr);
    cairo_rectangle(cr, f.left, f.top, f.width, f.height);
    cairo_clip(cr);
    colour(cr, CURVE_COLOUR);
    cairo_set_line_width(cr, 1.25);
    // Round joins avoid the long spikes that mitred ones make at sharp dips.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (k == 0) {
            cairo_move_to(cr, f.px(xs[k]), f.py(ys[k]));
        } else {
            cairo_line_to(cr, f.px(xs[k]), f.py(ys[k]));
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_response(cairo_t* cr, const FilterSpec& spec, const std::vector<double>& taps, PlotImageKind kind) {
    const double fs = spec.sampling_khz;
    // One more than the number of intervals, so that both 0 and half the sampling frequency are
    // sampled.
    std::vector<double> xs(RESPONSE_SAMPLES + 1);
    std::vector<double> ys(RESPONSE_SAMPLES + 1);
    for (int k = 0; k <= RESPONSE_SAMPLES; ++k) {
        xs[at(k)] = fs / 2.0 * k / RESPONSE_SAMPLES;
        ys[at(k)] = magnitude_at(taps, xs[at(k)], fs);
    }
    const std::vector<Bound> bounds = magnitude_bounds(spec);
    Frame f;
    f.x = {0.0, fs / 2.0};
    const bool in_db = kind == PlotImageKind::LogMagnitude;
    if (in_db) {
        // Starts at 0 dB, so bounds above that do not raise the bottom of the axis.
        double lowest_bound = 0.0;
        for (const Bound& b : bounds)
            if (b.v1 > 0.0 && b.v2 > 0.0) lowest_bound = std::min({lowest_bound, db(b.v1), db(b.v2)});
        double top = DB_FLOOR;
        for (double& y : ys) {
            // Converted in place: draw_curve later gets these same values in dB.
            y = db(y);
            top = std::max(top, y);
        }
        // A lowest bound of -45 dB gives -85, rounded down to -100; a peak of 0.1 dB gives 10 + 10
        // = 20. The bottom is at most -40 and the top at least 10, so the span is never empty.
        f.y = {std::max(DB_FLOOR, std::floor((lowest_bound - 40.0) / 20.0) * 20.0),
               std::max(10.0, std::ceil(top / 10.0) * 10.0 + 10.0)};
    } else {
        double top = 0.0;
        for (const double y : ys) top = std::max(top, y);
        for (const Bound& b : bounds) top = std::max({top, b.v1, b.v2});
        // Leaves 8 percent of headroom; an all-zero response without bounds gets 0 to 1 rather
        // than an empty span.
        f.y = {0.0, top > 0.0 ? top * 1.08 : 1.0};
    }
    draw_axes(cr, f, plot_text(spec, taps.size(), kind));
    draw_bounds(cr, f, bounds, in_db);
    draw_curve(cr, f, xs, ys);
}

// The impulse response as stems from the zero line, time in milliseconds.
void draw_impulse(cairo_t* cr, const FilterSpec& spec, const std::vector<double>& taps) {
    const double step = 1.0 / spec.sampling_khz;  // ms per sample
    Frame f;
    // Both start at 0, so the zero line lies within the range even when the taps share one sign.
    double lo = 0.0;
    double hi = 0.0;
    for (const double h : taps) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    // Taps that are all zero count as a span of 1, which keeps the axis from collapsing.
    const double pad = (hi - lo > 0.0 ? hi - lo : 1.0) * 0.08;
    // The empty case is tested first because size() - 1 would wrap. With 31 taps at 10 kHz the
    // last is at 3.0 ms, and the axis runs from -0.1 to 3.1.
    const double last = step * static_cast<double>(taps.empty() ? 1 : taps.size() - 1);
    f.x = {-step, last + step};
    f.y = {lo - pad, hi + pad};
    draw_axes(cr, f, plot_text(spec, taps.size(), PlotImageKind::Impulse));
    colour(cr, INK);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, f.left, f.py(0.0));
    cairo_line_to(cr, f.left + f.width, f.py(0.0));
    cairo_stroke(cr);
    colour(cr, CURVE_COLOUR);
    cairo_set_line_width(cr, 1.0);
    // A third of the tap spacing, within limits: 126 taps give 618 / 128 / 3, about 1.6 points,
    // while 31 taps reach the 2.5 limit.
    const double radius = std::clamp(f.width / static_cast<double>(taps.size() + 2) / 3.0, 0.4, 2.5);
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const double x = f.px(step * static_cast<double>(n));
        cairo_move_to(cr, x, f.py(0.0));
        cairo_line_to(cr, x, f.py(taps[n]));
        // Stroking clears the path; otherwise cairo_arc would join the stem's end to the circle.
        cairo_stroke(cr);
        cairo_arc(cr, x, f.py(taps[n]), radius, 0.0, 2.0 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// The closure is the output string; cairo may call this many times, and the pieces are appended in
// order.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void draw(cairo_t* cr, const FilterSpec& spec, const std::vector<double>& taps, PlotImageKind kind) {
    // A new RGB24 image starts out black, so the ground must be painted first.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    if (kind == PlotImageKind::Impulse) {
        draw_impulse(cr, spec, taps);
    } else {
        draw_response(cr, spec, taps, kind);
    }
}

}  // namespace

std::optional<ImageFormat> image_format_of(std::string_view name) {
    const auto ends = [&](std::string_view ext) {
        // Case counts, and the extension alone is no name: "a.png" passes, ".png" and "a.PNG" do
        // not.
        return name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext;
    };
    if (ends(".png")) return ImageFormat::Png;
    if (ends(".svg")) return ImageFormat::Svg;
    if (ends(".pdf")) return ImageFormat::Pdf;
    return std::nullopt;
}

PlotText plot_text(const FilterSpec& spec, std::size_t length, PlotImageKind kind) {
    // The range check guards the table index; other types are titled "FIR".
    const char* type = spec.type >= LOWPASS && spec.type <= HILBERT_TRANSFORMER ? TYPE_TITLES[spec.type - LOWPASS]
                                                                                : "FIR";
    const char* what = kind == PlotImageKind::Magnitude      ? "magnitude response"
                       : kind == PlotImageKind::LogMagnitude ? "log magnitude response"
                                                             : "impulse response";
    char fs[40];
    // %g drops trailing zeros, so 8.0 shows as 8.
    std::snprintf(fs, sizeof fs, "%g", static_cast<double>(spec.sampling_khz));
    PlotText t;
    t.title = std::string(type) + " filter, " + what + ", length " + std::to_string(length) +
              ", sampling frequency " + fs + " kHz";
    t.x_label = kind == PlotImageKind::Impulse ? "Time (ms)" : "Frequency (kHz)";
    t.y_label = kind == PlotImageKind::Magnitude      ? "Magnitude"
                : kind == PlotImageKind::LogMagnitude ? "Magnitude (dB)"
                                                      : "Amplitude";
    return t;
}

bool render_plot_image(const FilterSpec& spec, const std::vector<double>& taps, PlotImageKind kind,
                       ImageFormat format, std::string& bytes, std::string& error) {
    bytes.clear();
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case ImageFormat::Pdf:
        // The surface keeps a pointer to bytes and writes through it until it is finished.
        surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, PLOT_WIDTH, PLOT_HEIGHT);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                       plot_text(spec, taps.size(), kind).title.c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "pmfir-design");
        break;
    case ImageFormat::Svg:
        surface = cairo_svg_surface_create_for_stream(append_bytes, &bytes, PLOT_WIDTH, PLOT_HEIGHT);
        break;
    case ImageFormat::Png:
        // 1800 by 1125 pixels.
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(PLOT_WIDTH * PNG_SCALE),
                                             static_cast<int>(PLOT_HEIGHT * PNG_SCALE));
        break;
    }
    // Cairo keeps the first error in the context and ignores later drawing, so one status check
    // after draw is enough.
    cairo_t* cr = cairo_create(surface);
    if (format == ImageFormat::Png) cairo_scale(cr, PNG_SCALE, PNG_SCALE);
    draw(cr, spec, taps, kind);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // A PNG is encoded only now, from the finished pixels; PDF and SVG write themselves through
    // the stream.
    if (format == ImageFormat::Png && status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, append_bytes, &bytes);
    // Finishing writes out what remains of a PDF or SVG, so the surface's status is read only
    // after it.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        // A failed call leaves no partial file behind.
        bytes.clear();
        return false;
    }
    return true;
}

// Call it when no cairo object is alive. Cairo goes first, as its font caches hold fontconfig
// objects.
void release_plot_caches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace pmfir
