// The responses of a design as print-quality pictures for reports and web
// pages: the magnitude, the log magnitude or the impulse response, drawn
// through cairo as PNG, SVG or PDF, with axes, ticks and numbers in kHz, dB
// or milliseconds, a grid, the specification's bounds and a title naming the
// type, the length and the sampling frequency.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/records.h"

namespace pmfir {

enum class PlotImageKind { Magnitude, LogMagnitude, Impulse };
enum class ImageFormat { Png, Svg, Pdf };

// The format a file name's extension asks for (.png, .svg, .pdf).
std::optional<ImageFormat> image_format_of(std::string_view file_name);

// The picture's size in points (PDF and SVG); a PNG has PNG_SCALE pixels a point.
constexpr double PLOT_WIDTH = 720.0;
constexpr double PLOT_HEIGHT = 450.0;
constexpr double PNG_SCALE = 2.5;

// The colours of the picture, red, green and blue from 0 to 1, for readers
// that look for them.
struct PlotColour {
    double red, green, blue;
};
constexpr PlotColour CURVE_COLOUR{0.0, 0.25, 0.85};
constexpr PlotColour BOUND_COLOUR{0.85, 0.0, 0.0};

// The text of a plot: its title and its axis labels.
struct PlotText {
    std::string title;
    std::string x_label;
    std::string y_label;
};
PlotText plot_text(const FilterSpec& spec, std::size_t length, PlotImageKind kind);

// Draws the response of the taps h(1..N) (taps[0..N-1]) of a design of
// `spec` into `bytes`, a whole file of the format. False with the reason
// when cairo cannot draw it.
bool render_plot_image(const FilterSpec& spec, const std::vector<double>& taps, PlotImageKind kind,
                       ImageFormat format, std::string& bytes, std::string& error);

// Frees the fonts and caches cairo and fontconfig keep for the process, at
// its end (so that a leak checker sees nothing left).
void release_plot_caches();

}  // namespace pmfir
