#include "print/render.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace pmfir::print {

namespace {

constexpr double POINTS_PER_INCH = 72.0;
constexpr double PAGE_WIDTH_POINTS = PAGE_WIDTH * POINTS_PER_INCH / ACROSS_PER_INCH;
constexpr double PAGE_HEIGHT_POINTS = PAGE_HEIGHT * POINTS_PER_INCH / DOWN_PER_INCH;
constexpr double PNG_PIXELS_PER_POINT = PNG_PIXELS_PER_INCH / POINTS_PER_INCH;
constexpr double POINTS_PER_MM = POINTS_PER_INCH / 25.4;

// The footer: a small grey line along an edge of the paper where nothing
// is printed: the bottom edge, else the top edge, else (a sheet printed
// from its first line to its last) up the right-hand margin. EDGE_STRIP is
// how much of the paper beside an edge it takes; its baseline stands
// FOOTER_BASELINE_FROM_EDGE from the edge (the letters below it).
constexpr double FOOTER_POINTS = 7.0;
constexpr double EDGE_STRIP = 13.0;
constexpr double FOOTER_BASELINE_FROM_EDGE = 7.0;
constexpr double FOOTER_ASCENT = 5.5;
constexpr double FOOTER_GREY = 0.4;

// The baseline of a character lies three quarters of a 1/6-inch line below
// the top of its cell, whatever the line spacing.
constexpr double BASELINE_POINTS = 9.0;

// Column 0 lies 90 units inside the paper, so x = 0 gives 18 points and the next pica cell, x =
// 36, gives 25.2.
double across_points(std::int32_t x) { return (LEFT_MARGIN + x) * POINTS_PER_INCH / ACROSS_PER_INCH; }
double down_points(std::int32_t y) { return y * POINTS_PER_INCH / DOWN_PER_INCH; }

// The font face of fontconfig's best monospaced font; null (error set) when
// there is none.
cairo_font_face_t* monospace_face(std::string& error) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    if (pattern == nullptr) {
        error = "fontconfig is not working";
        return nullptr;
    }
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    // Both substitutions have to run before the match: the first applies the configured aliases,
    // which turn "monospace" into real families, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    int spacing = 0;
    // The match is only the nearest font installed and may be proportional, so its own spacing is
    // checked. A font that states no spacing is refused too.
    if (match == nullptr || FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing < FC_MONO) {
        if (match != nullptr) FcPatternDestroy(match);
        error = "fontconfig finds no monospaced font (install fonts-dejavu-core)";
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);  // the face keeps its own reference
    return face;
}

// Sets the font at the size whose characters are `pitch` points apart.
void set_font_for_pitch(cairo_t* cr, cairo_font_face_t* face, double pitch) {
    // Advances grow in proportion to the size once metric hinting is off, so one measurement at
    // size 100 is enough. If "M" advances 60 there, a pitch of 7.2 points needs size 12. Without a
    // usable advance, 0.6 of the size is assumed.
    cairo_set_font_face(cr, face);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    constexpr double PROBE_SIZE = 100.0;
    cairo_set_font_size(cr, PROBE_SIZE);
    cairo_text_extents_t m{};
    cairo_text_extents(cr, "M", &m);
    cairo_set_font_size(cr, m.x_advance > 0 ? PROBE_SIZE * pitch / m.x_advance : pitch / 0.6);
}

// The strikes of one pitch, each glyph placed on its own cell.
void draw_strikes(cairo_t* cr, cairo_font_face_t* face, const std::vector<Strike>& text, std::int32_t width) {
    set_font_for_pitch(cr, face, width * POINTS_PER_INCH / ACROSS_PER_INCH);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    // Each character is looked up once per call. The entry becomes -1 before the lookup, so a
    // character that fails is skipped from then on without another try.
    std::array<long, 128> index;
    index.fill(-2);  // -2 not looked up yet, -1 no glyph
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    for (const Strike& s : text) {
        if (s.width != width) continue;
        const auto c = static_cast<unsigned char>(s.c);
        if (c >= index.size()) continue;
        if (index[c] == -2) {
            cairo_glyph_t* found = nullptr;
            int count = 0;
            const char ch = s.c;
            index[c] = -1;
            // Exactly one glyph is required because the clusters below pair one byte with one
            // glyph.
            if (cairo_scaled_font_text_to_glyphs(font, 0, 0, &ch, 1, &found, &count, nullptr, nullptr, nullptr) ==
                    CAIRO_STATUS_SUCCESS &&
                count == 1) {
                index[c] = static_cast<long>(found[0].index);
            }
            cairo_glyph_free(found);
        }
        if (index[c] < 0) continue;
        // The position comes from the strike's cell, not from the previous glyph's advance, so
        // rounding cannot add up along a line. Glyphs and bytes must be appended together to keep
        // their counts equal.
        glyphs.push_back({static_cast<unsigned long>(index[c]), across_points(s.x), down_points(s.y) + BASELINE_POINTS});
        utf8.push_back(s.c);
    }
    if (glyphs.empty()) return;
    // One cluster per character, so that a PDF reader gives the text back.
    const std::vector<cairo_text_cluster_t> clusters(glyphs.size(), cairo_text_cluster_t{1, 1});
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
}

void draw_text(cairo_t* cr, cairo_font_face_t* face, const std::vector<Strike>& text) {
    // A page can mix pitches, and each needs its own font size, so the strikes are drawn in one
    // pass per distinct width.
    std::vector<std::int32_t> widths;
    for (const Strike& s : text)
        if (std::find(widths.begin(), widths.end(), s.width) == widths.end()) widths.push_back(s.width);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const std::int32_t w : widths) draw_strikes(cr, face, text, w);
}

// The bands of one picture on one page, and the box around them.
struct Piece {
    std::size_t picture = 0;
    std::vector<const PlacedBand*> bands;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Pieces come in the order their pictures first appear on the page. They point into page.bands, so
// the page must stay unchanged while they are in use.
std::vector<Piece> pieces_of(const PrintedFile& file, const Page& page) {
    std::vector<Piece> pieces;
    for (const PlacedBand& b : page.bands) {
        const Picture& p = file.pictures[b.picture];
        const CommandSet set = command_set(p.command_set);
        // The column count comes from the file and has no useful limit; capping it at 3060 keeps
        // the box arithmetic small and still reaches past the paper's edge. A normal band of 640
        // columns is 1920 units wide.
        const auto columns = static_cast<std::int32_t>(std::min<std::size_t>(p.bands[b.band].columns.size(), PAGE_WIDTH));
        const std::int32_t right = b.x + columns * set.dot_width, bottom = b.y + set.rows * set.dot_height;
        auto it = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& q) { return q.picture == b.picture; });
        if (it == pieces.end()) {
            pieces.push_back({b.picture, {}, b.x, b.y, right, bottom});
            it = pieces.end() - 1;
        }
        it->bands.push_back(&b);
        it->left = std::min(it->left, b.x);
        it->top = std::min(it->top, b.y);
        it->right = std::max(it->right, right);
        it->bottom = std::max(it->bottom, bottom);
    }
    return pieces;
}

// Sets the pixel of a one-bit cairo image (its bit order follows the
// machine's byte order).
void set_bit(unsigned char* row, int x) {
    // For x = 10 the byte is 1, and the bit is 2 on a little-endian machine or 5 on a big-endian
    // one. The bit is ORed in, so overlapping bands overprint.
    const int bit = std::endian::native == std::endian::little ? x % 8 : 7 - x % 8;
    row[x / 8] = static_cast<unsigned char>(row[x / 8] | (1u << bit));
}

// One picture's bands on a page as a one-bit mask at the dot grid, cut to
// the paper; inked through it in black.
void draw_piece(cairo_t* cr, const PrintedFile& file, const Piece& piece) {
    const Picture& p = file.pictures[piece.picture];
    const CommandSet set = command_set(p.command_set);
    // The mask is the smaller of the box and what is left of the paper, plus one dot for a partly
    // visible edge. From column 0 the paper allows 2970 / 3 + 1 = 991 dots, so 640 columns fit
    // whole.
    const int width = std::min((piece.right - piece.left) / set.dot_width,
                               std::max(0, (PAGE_WIDTH - LEFT_MARGIN - piece.left) / set.dot_width + 1));
    // Rounded up because line spacings in 1/144 inch can leave a box an odd number of units high,
    // while a dot row takes two.
    const int height = std::min((piece.bottom - piece.top + set.dot_height - 1) / set.dot_height,
                                std::max(0, (PAGE_HEIGHT - piece.top) / set.dot_height + 1));
    if (width <= 0 || height <= 0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return cairo_surface_destroy(mask);
    // Cairo requires a flush before its pixels are touched directly and a mark-dirty afterwards. A
    // new image starts all zero, so only inked dots need writing.
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    // Rows are padded, so the next one is found by the stride, not by width / 8.
    const int stride = cairo_image_surface_get_stride(mask);
    for (const PlacedBand* b : piece.bands) {
        const std::string& columns = p.bands[b->band].columns;
        const int x0 = (b->x - piece.left) / set.dot_width, y0 = (b->y - piece.top) / set.dot_height;
        for (int k = 0; k < set.rows && y0 + k < height; ++k) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y0 + k) * stride;
            for (int x = 0; x < static_cast<int>(columns.size()) && x0 + x < width; ++x)
                if (column_dot(set, static_cast<unsigned char>(columns[static_cast<std::size_t>(x)]), k))
                    set_bit(row, x0 + x);
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(cr);
    cairo_translate(cr, across_points(piece.left), down_points(piece.top));
    // One mask pixel becomes one printer dot, 0.6 points across and 1 point down. The save and
    // restore around this keep the scale away from later pieces and the text.
    cairo_scale(cr, set.dot_width * POINTS_PER_INCH / ACROSS_PER_INCH, set.dot_height * POINTS_PER_INCH / DOWN_PER_INCH);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    // Nearest sampling keeps the dots hard-edged when they are enlarged; smoothing would blur them
    // into grey.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// Where the printer's sheet goes on the paper: in the middle of it; a page
// with nothing but hard copies has their box in the middle instead, so that
// a picture printed at the top of its sheet stands in the middle of the page.
// Also where the page's print begins and ends down the paper.
struct Placement {
    double dx = 0, dy = 0;      // the sheet's top left corner on the paper
    double top = 0, bottom = 0;  // the print's extent down the paper
    bool blank = true;
};

Placement place_on_paper(const PrintedFile& file, const Page& page, Paper paper) {
    const double width = paper_width_points(paper), height = paper_height_points(paper);
    Placement at;
    at.dx = (width - PAGE_WIDTH_POINTS) / 2;
    at.dy = (height - PAGE_HEIGHT_POINTS) / 2;
    std::int32_t left = PAGE_WIDTH, top = PAGE_HEIGHT, right = 0, bottom = 0;
    for (const Piece& p : pieces_of(file, page)) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.right);
        bottom = std::max(bottom, p.bottom);
    }
    if (page.text.empty() && right > 0) {
        at.dx = width / 2 - (across_points(left) + across_points(right)) / 2;
        at.dy = height / 2 - (down_points(top) + down_points(bottom)) / 2;
    }
    for (const Strike& t : page.text) {
        top = std::min(top, t.y);
        bottom = std::max(bottom, t.y + DEFAULT_LINE_SPACING);
    }
    at.blank = bottom <= top;
    at.top = at.dy + down_points(top);
    at.bottom = at.dy + down_points(bottom);
    return at;
}

void draw_footer(cairo_t* cr, cairo_font_face_t* face, const std::string& text, Paper paper, const Placement& at) {
    const double width = paper_width_points(paper), height = paper_height_points(paper);
    cairo_save(cr);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, FOOTER_POINTS);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_set_source_rgb(cr, FOOTER_GREY, FOOTER_GREY, FOOTER_GREY);
    if (at.blank || at.bottom <= height - EDGE_STRIP) {
        cairo_move_to(cr, (width - extents.x_advance) / 2, height - FOOTER_BASELINE_FROM_EDGE);
    } else if (at.top >= EDGE_STRIP) {
        cairo_move_to(cr, (width - extents.x_advance) / 2, EDGE_STRIP - (FOOTER_BASELINE_FROM_EDGE - FOOTER_ASCENT));
    } else {
        // Read from the bottom up, its letters towards the sheet's print.
        cairo_translate(cr, width - FOOTER_BASELINE_FROM_EDGE, (height + extents.x_advance) / 2);
        cairo_rotate(cr, -M_PI / 2);
        cairo_move_to(cr, 0, 0);
    }
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void draw_page(cairo_t* cr, cairo_font_face_t* face, const PrintedFile& file, std::size_t page,
               const PageSetup& setup) {
    const Placement at = place_on_paper(file, file.pages[page], setup.paper);
    cairo_save(cr);
    cairo_translate(cr, at.dx, at.dy);
    for (const Piece& piece : pieces_of(file, file.pages[page])) draw_piece(cr, file, piece);
    draw_text(cr, face, file.pages[page].text);
    cairo_restore(cr);
    draw_footer(cr, face, footer_text(setup, page, file.pages.size()), setup.paper, at);
}

// The closure is the output string, which has to outlive the surface because cairo may write until
// the surface is finished.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

RenderResult cairo_result(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return {true, {}};
    return {false, cairo_status_to_string(status)};
}

}  // namespace

double paper_width_points(Paper paper) { return paper == Paper::A4 ? 210 * POINTS_PER_MM : PAGE_WIDTH_POINTS; }

double paper_height_points(Paper paper) { return paper == Paper::A4 ? 297 * POINTS_PER_MM : PAGE_HEIGHT_POINTS; }

std::string footer_text(const PageSetup& setup, std::size_t page, std::size_t pages) {
    // The name as printable ASCII: cairo takes only valid UTF-8, and a file
    // name is any bytes.
    std::string text;
    for (const char c : setup.file_name) text.push_back(c >= ' ' && c <= '~' ? c : '?');
    const std::string dash = " \xe2\x80\x94 ";  // an em dash
    text += dash + "page " + std::to_string(page + 1) + " of " + std::to_string(pages);
    if (!setup.date.empty()) text += dash + setup.date;
    return text;
}

RenderResult render_pdf(const PrintedFile& file, const PageSetup& setup, std::string& pdf) {
    pdf.clear();
    std::string error;
    cairo_font_face_t* face = monospace_face(error);
    if (face == nullptr) return {false, error};
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_to_string, &pdf, paper_width_points(setup.paper),
                                            paper_height_points(setup.paper));
    const std::string title = "Printer output " + setup.file_name;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "pmfir-print");
    if (!setup.timestamp.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, setup.timestamp.c_str());
    cairo_t* cr = cairo_create(surface);
    for (std::size_t page = 0; page < file.pages.size(); ++page) {
        draw_page(cr, face, file, page, setup);
        cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(face);
    if (status != CAIRO_STATUS_SUCCESS) pdf.clear();
    return cairo_result(status);
}

RenderResult render_png(const PrintedFile& file, std::size_t page, const PageSetup& setup, std::string& png) {
    png.clear();
    if (page >= file.pages.size()) return {false, "no such page"};
    std::string error;
    cairo_font_face_t* face = monospace_face(error);
    if (face == nullptr) return {false, error};
    const int width = static_cast<int>(std::lround(paper_width_points(setup.paper) * PNG_PIXELS_PER_POINT));
    const int height = static_cast<int>(std::lround(paper_height_points(setup.paper) * PNG_PIXELS_PER_POINT));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, PNG_PIXELS_PER_POINT, PNG_PIXELS_PER_POINT);
    draw_page(cr, face, file, page, setup);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, append_to_string, &png);
    cairo_surface_destroy(surface);
    cairo_font_face_destroy(face);
    if (status != CAIRO_STATUS_SUCCESS) png.clear();
    return cairo_result(status);
}

void release_render_caches() {
    // Cairo goes first because its font caches can still hold fontconfig patterns, which must be
    // gone before FcFini. No cairo object may be alive here; both render functions destroy theirs
    // before returning.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace pmfir::print
