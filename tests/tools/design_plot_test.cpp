// pmfir-design's plots read back by readers we did not write: poppler's
// pdftotext finds the title and the axis labels of the PDFs, Python's XML
// parser reads the SVGs, and libpng (through cairo's PNG reader) gives the
// pixels of a lowpass's magnitude, whose curve lies inside the
// specification's bounds over the passband.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "e2e/run_binary.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

const std::vector<std::string> LOWPASS_61 = {"lowpass", "--fs", "8", "--band", "0:1:1:.01",
                                             "--band", "1.5:4:0:.001", "--length", "61"};

std::string command_output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
    return out;
}

TEST(DesignPlot, PdfAndSvgReadBackWithTitleAndAxes) {
    const TempDir dir;
    std::vector<std::string> args = LOWPASS_61;
    for (const char* kind : {"magnitude", "log", "impulse"}) {
        for (const char* ext : {".pdf", ".svg"}) args.insert(args.end(), {"--plot", std::string(kind) + ":" + kind + ext});
    }
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");  // only the plots were asked for

    const struct {
        const char* kind;
        const char* y_label;
        const char* x_label;
        const char* title;
        const char* number;
    } pictures[] = {
        {"magnitude", "Magnitude", "Frequency (kHz)", "Lowpass filter, magnitude response, length 61", "3.5"},
        {"log", "Magnitude (dB)", "Frequency (kHz)", "Lowpass filter, log magnitude response, length 61", "-60"},
        {"impulse", "Amplitude", "Time (ms)", "Lowpass filter, impulse response, length 61", "7"},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.kind);
        const std::string text = command_output("pdftotext " + dir.file(std::string(p.kind) + ".pdf") + " - 2>&1");
        EXPECT_NE(text.find(p.title), std::string::npos) << text;
        EXPECT_NE(text.find("sampling frequency 8 kHz"), std::string::npos) << text;
        EXPECT_NE(text.find(p.x_label), std::string::npos) << text;
        EXPECT_NE(text.find(p.y_label), std::string::npos) << text;
        EXPECT_NE(text.find(p.number), std::string::npos) << text;

        const std::string svg = command_output(
            "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E\n"
            "r = E.parse(sys.argv[1]).getroot()\n"
            "print(r.tag.split(\"}\")[-1], r.get(\"width\"), r.get(\"height\"), "
            "sum(1 for e in r.iter() if e.tag.endswith(\"path\")) > 20)' " +
            dir.file(std::string(p.kind) + ".svg") + " 2>&1");
        EXPECT_EQ(svg, "svg 720pt 450pt True\n");
    }
}

struct Pixels {
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
    ~Pixels() {
        if (surface) cairo_surface_destroy(surface);
    }
    // red, green, blue of a pixel
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
    }
    bool red(int x, int y) const {
        const auto c = at(x, y);
        return c[0] > 150 && c[1] < 80 && c[2] < 80;
    }
    bool blue(int x, int y) const {
        const auto c = at(x, y);
        return c[2] > 150 && c[0] < 80 && c[1] < 150;
    }
};

TEST(DesignPlot, APngOfALowpassHasItsCurveInsideTheBoundsOverThePassband) {
    const TempDir dir;
    std::vector<std::string> args = LOWPASS_61;
    args.insert(args.end(), {"--plot", "magnitude:M.png"});
    const ProcessResult r = run_binary(PMFIR_DESIGN_BINARY, dir.path, "", args);
    ASSERT_EQ(r.status, 0) << r.err;
    Pixels png;
    png.surface = cairo_image_surface_create_from_png(dir.file("M.png").c_str());
    ASSERT_EQ(cairo_surface_status(png.surface), CAIRO_STATUS_SUCCESS);
    png.width = cairo_image_surface_get_width(png.surface);
    png.height = cairo_image_surface_get_height(png.surface);
    EXPECT_GE(png.width, 1600);  // print quality, not a screen's raster

    // The passband's columns: those with two bound lines in the upper half
    // of the picture (the stopband's single line lies near the bottom).
    int passband_columns = 0;
    int curve_inside = 0;
    int first_column = -1;
    int last_column = -1;
    for (int x = 0; x < png.width; ++x) {
        // The rows where a run of bound pixels starts and the last of each.
        std::vector<int> red_rows;
        int last_red = -2;
        for (int y = 0; y < png.height / 2; ++y) {
            if (!png.red(x, y)) continue;
            if (y > last_red + 1) red_rows.push_back(y);
            last_red = y;
        }
        if (red_rows.size() != 2) continue;
        ++passband_columns;
        if (first_column < 0) first_column = x;
        last_column = x;
        bool any = false;
        bool outside = false;
        for (int y = 0; y < png.height; ++y) {
            if (!png.blue(x, y)) continue;
            any = true;
            outside = outside || y < red_rows[0] || y > red_rows[1];
        }
        if (any && !outside) ++curve_inside;
    }
    // The passband is a quarter of the frequency axis.
    EXPECT_GT(passband_columns, png.width / 5);
    EXPECT_LT(passband_columns, png.width / 3);
    EXPECT_EQ(last_column - first_column + 1, passband_columns);
    EXPECT_EQ(curve_inside, passband_columns);
}

}  // namespace
}  // namespace pmfir::test
