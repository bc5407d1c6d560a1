// Where a printed character lands on a rendered page: the pages are 11
// inches of 66 lines, so at 360 pixels per inch line L is the pixel rows
// 60L to 60L + 59, and a character struck on it must stay inside them. The
// PNG page is read back with cairo's PNG reader, the PDF page drawn by
// poppler's pdftoppm at the same resolution.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "print/printer_file.h"
#include "print/render.h"
#include "support/support.h"

namespace pmfir::print {
namespace {

constexpr int PIXELS_PER_INCH = 360;
constexpr int LINES_A_PAGE = 66;
constexpr int PAGE_ROWS = 11 * PIXELS_PER_INCH;         // 3960
constexpr int LINE_ROWS = PAGE_ROWS / LINES_A_PAGE;     // 60
constexpr int PAGE_COLUMNS = 17 * PIXELS_PER_INCH / 2;  // 3060

// The character at column 0 stands in the left-hand quarter of the paper;
// the page's footer, centred along an edge, stays out of it.
constexpr int CHARACTER_COLUMNS = PAGE_COLUMNS / 4;

// The rows of a page picture that hold a dark pixel (grey below one half) in
// the columns of the character.
struct Page {
    int width = 0, height = 0;
    std::vector<int> dark_rows;
};

// A printer file with one character at column 0 of line `line`.
std::string one_character(char c, int line) { return std::string(static_cast<std::size_t>(line), '\n') + c; }

struct PngReader {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

Page png_page(const std::string& printer_file) {
    std::string png;
    const RenderResult rendered = render_png(decode_printer_file(printer_file), 0, PageSetup{}, png);
    EXPECT_TRUE(rendered.ok) << rendered.error;
    PngReader reader{&png};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(read_png_bytes, &reader);
    Page page;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                                          cairo_image_surface_get_height(image));
        cairo_t* cr = cairo_create(rgb);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(rgb);
        page.width = cairo_image_surface_get_width(rgb);
        page.height = cairo_image_surface_get_height(rgb);
        const unsigned char* data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        for (int y = 0; y < page.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            bool dark = false;
            for (int x = 0; x < CHARACTER_COLUMNS && !dark; ++x) dark = ((row[x] >> 8) & 0xFF) < 128;  // green
            if (dark) page.dark_rows.push_back(y);
        }
        cairo_surface_destroy(rgb);
    }
    cairo_surface_destroy(image);
    return page;
}

// The first page of the PDF as poppler draws it: a binary PGM ("P5 W H
// 255", then a byte a pixel).
Page pdf_page(const std::string& printer_file) {
    std::string pdf;
    const RenderResult rendered = render_pdf(decode_printer_file(printer_file), PageSetup{}, pdf);
    EXPECT_TRUE(rendered.ok) << rendered.error;
    const test::TempDir dir;
    test::write_file(dir.file("page.pdf"), pdf);
    const test::ProcessResult r = test::run_binary(
        "/usr/bin/pdftoppm", dir.path, "", {"-r", std::to_string(PIXELS_PER_INCH), "-gray", "-f", "1", "-l", "1",
                                            "-singlefile", "page.pdf", "page"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string pgm = test::read_file(dir.file("page.pgm"));
    Page page;
    int maxval = 0;
    int consumed = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &page.width, &page.height, &maxval, &consumed) != 3) return page;
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    if (pgm.size() < start + static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height)) return {};
    for (int y = 0; y < page.height; ++y) {
        const char* row = pgm.data() + start + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width);
        bool dark = false;
        for (int x = 0; x < CHARACTER_COLUMNS && !dark; ++x) dark = static_cast<unsigned char>(row[x]) < 128;
        if (dark) page.dark_rows.push_back(y);
    }
    return page;
}

std::vector<int> shifted(std::vector<int> rows, int by) {
    for (int& r : rows) r += by;
    return rows;
}

bool one_run(const std::vector<int>& rows) {
    return !rows.empty() && rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
}

// A capital H and a p (whose tail hangs below the line the H stands on),
// each alone on a page, on the first line, the second and the last: every
// time inside its line's 60 rows, in the same rows of the line.
void expect_characters_on_their_lines(Page (*render)(const std::string&)) {
    std::vector<int> on_first_line[2];
    for (const int k : {0, 1}) {
        const char c = "Hp"[k];
        SCOPED_TRACE(std::string(1, c));
        const Page first = render(one_character(c, 0));
        EXPECT_EQ(first.width, PAGE_COLUMNS);
        EXPECT_EQ(first.height, PAGE_ROWS);
        ASSERT_FALSE(first.dark_rows.empty());
        EXPECT_GE(first.dark_rows.front(), 0);
        EXPECT_LE(first.dark_rows.back(), LINE_ROWS - 1);
        for (const int line : {1, LINES_A_PAGE - 1}) {
            SCOPED_TRACE(line);
            const Page page = render(one_character(c, line));
            EXPECT_EQ(page.dark_rows, shifted(first.dark_rows, line * LINE_ROWS));
        }
        on_first_line[k] = first.dark_rows;
    }
    // The H fills more than half its line in one run of rows and stands on
    // the lower half of it, with room above it; the p starts lower and ends
    // lower.
    const std::vector<int>& h = on_first_line[0];
    const std::vector<int>& p = on_first_line[1];
    EXPECT_TRUE(one_run(h));
    EXPECT_GT(h.back() - h.front() + 1, LINE_ROWS / 2);
    EXPECT_GE(h.back(), LINE_ROWS / 2);
    EXPECT_GT(h.front(), 0);
    EXPECT_GT(p.front(), h.front());
    EXPECT_GT(p.back(), h.back());
}

// What fontconfig and cairo keep for the whole run is given back after the
// last test, as pmfir-print does before it exits (the leak checker of the
// sanitizer build looks at the end).
struct RenderCaches : ::testing::Environment {
    void TearDown() override { release_render_caches(); }
};
[[maybe_unused]] ::testing::Environment* const render_caches = ::testing::AddGlobalTestEnvironment(new RenderCaches);

TEST(PrintRender, ACharacterOfAPngPageStaysOnItsLine) { expect_characters_on_their_lines(png_page); }

TEST(PrintRender, ACharacterOfAPdfPageStaysOnItsLine) {
    if (!test::file_exists("/usr/bin/pdftoppm")) GTEST_SKIP() << "poppler-utils is missing: no pdftoppm";
    expect_characters_on_their_lines(pdf_page);
}

}  // namespace
}  // namespace pmfir::print
