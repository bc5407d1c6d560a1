// The decoded pages of the printer file drawn on paper through cairo: as one
// PDF document, or each page as a PNG picture. Text is set in a monospaced
// font found through fontconfig, each character on its printer cell; the
// pictures are drawn dot for dot at the printer's dot pitch.
#pragma once

#include <cstddef>
#include <string>

#include "print/printer_file.h"

namespace pmfir::print {

// PNG pages have 360 pixels per inch: every printer dot is then a whole
// block of pixels (3 across and 5 down at 120 by 72 dots per inch).
constexpr int PNG_PIXELS_PER_INCH = 360;

struct RenderResult {
    bool ok = false;
    std::string error;  // what went wrong, in plain words, when !ok
};

// The whole file as a PDF document, one page per printed page, into pdf.
RenderResult render_pdf(const PrintedFile& file, std::string& pdf);

// Page `page` (0 the first) as a PNG picture, into png.
RenderResult render_png(const PrintedFile& file, std::size_t page, std::string& png);

// Gives back what fontconfig and cairo keep for the whole run (for a clean
// exit under a leak checker).
void release_render_caches();

}  // namespace pmfir::print
