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

// The paper the pages are put on. The printer's fan-fold sheet is 8.5 by 11
// inches (Letter); on A4 (210 by 297 mm) the sheet's print stands in the
// middle of the page, at its true size.
enum class Paper { Letter, A4 };

// Whatever is not the printer's on a page: the paper, and the footer every
// page gets, "NAME - page K of N - DATE" in small grey letters along an edge
// where nothing is printed, so that a page handed on says where it came
// from.
struct PageSetup {
    Paper paper = Paper::Letter;
    std::string file_name;  // the printer file, as named
    std::string date;       // the day the pages were made, 2027-01-02
    std::string timestamp;  // the same moment for the PDF's metadata (ISO 8601); empty: cairo's own
};

// The paper's size in points (1/72 inch).
double paper_width_points(Paper paper);
double paper_height_points(Paper paper);

// The footer of page `page` (0 the first) of `pages`.
std::string footer_text(const PageSetup& setup, std::size_t page, std::size_t pages);

struct RenderResult {
    bool ok = false;
    std::string error;  // what went wrong, in plain words, when !ok
};

// The whole file as a PDF document, one page per printed page, into pdf.
RenderResult render_pdf(const PrintedFile& file, const PageSetup& setup, std::string& pdf);

// Page `page` (0 the first) as a PNG picture of the whole paper, into png.
RenderResult render_png(const PrintedFile& file, std::size_t page, const PageSetup& setup, std::string& png);

// Gives back what fontconfig and cairo keep for the whole run (for a clean
// exit under a leak checker).
void release_render_caches();

}  // namespace pmfir::print
