// The built pmfir-print on printer files: one that the built pmfir wrote in a
// scripted session (two report copies and three hard copies), read back by
// poppler's tools; and broken ones, each told on standard error with a
// non-zero status, nothing written under the output's name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "print/exit_status.h"
#include "plot/hard_copy.h"
#include "plot/raster.h"
#include "support/support.h"

namespace pmfir::test {
namespace {

using namespace pmfir::print;

const std::string POPPLER = "/usr/bin/";

bool have_poppler() { return file_exists(POPPLER + "pdfinfo") && file_exists(POPPLER + "pdftotext"); }

ProcessResult print_tool(const std::string& folder, const std::vector<std::string>& args) {
    return run_binary(PMFIR_PRINT_BINARY, folder, "", args);
}

// Runs of blanks as one blank, none at the ends.
std::string squeezed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == ' ' || c == '\t' || c == '\f' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> squeezed_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = squeezed(line);
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        closedir(dir);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool has_execute_bit(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & 0111) != 0;
}

// A design, its printer copy, the listing with a second copy, and hard
// copies of the magnitude, log-magnitude and unit sample pictures.
std::string printing_session(const TempDir& ws) {
    write_file(ws.file("VORL.PAR"),
               "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n");
    write_file(ws.file("SELECT.EXE"), "");
    const std::string input = "\n1\n8\n1\n1.5\n.01\n.001\n44\nn\nn\ny\n"  // lowpass, printer copy
                              "3\n\n\ny\n"                                  // listing, printer copy
                              "2\n1\ny\nn\n2\ny\nn\n3\ny\n4\n8\n";          // three hard copies, quit
    const ProcessResult r = run_binary(PMFIR_BINARY, ws.path, input);
    EXPECT_EQ(r.status, 0) << r.err;
    return read_file(ws.file("PRN"));
}

TEST(PrintRoad, ReportsListingAndPicturesFromARunAsPdfAndPng) {
    ASSERT_TRUE(have_poppler()) << "poppler-utils is missing: scripts/install-deps.sh installs it";
    const TempDir ws;
    const std::string prn = printing_session(ws);
    const std::size_t first_copy = prn.find("\x1b" "A\x08");
    ASSERT_NE(first_copy, std::string::npos);

    const ProcessResult r = print_tool(ws.path, {"PRN", "-o", "printout.pdf"});
    EXPECT_EQ(r.status, EXIT_PRINTED) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(has_execute_bit(ws.file("printout.pdf")));

    // Two report copies of one page each, then a page per picture.
    const ProcessResult info = run_binary(POPPLER + "pdfinfo", ws.path, "", {"printout.pdf"});
    const std::vector<std::string> info_lines = squeezed_lines(info.out);
    EXPECT_NE(std::find(info_lines.begin(), info_lines.end(), "Pages: 5"), info_lines.end()) << info.out;

    // Every line of the report copies is on the first two pages.
    const ProcessResult text =
        run_binary(POPPLER + "pdftotext", ws.path, "", {"-layout", "-f", "1", "-l", "2", "printout.pdf", "-"});
    const std::vector<std::string> shown = squeezed_lines(text.out);
    const std::vector<std::string> printed = squeezed_lines(prn.substr(0, first_copy));
    ASSERT_GT(printed.size(), 60u);
    for (const std::string& line : printed)
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line;

    // Three pictures, one on each of the last three pages, at the dot grid.
    const ProcessResult images = run_binary(POPPLER + "pdfimages", ws.path, "", {"-list", "printout.pdf"});
    const std::vector<std::string> rows = squeezed_lines(images.out);
    ASSERT_EQ(rows.size(), 5u) << images.out;  // two heading lines
    for (int i = 0; i < 3; ++i) {
        const std::string row = std::to_string(3 + i) + " " + std::to_string(i) + " stencil 640 200 ";
        EXPECT_EQ(rows[2 + i].rfind(row, 0), 0u) << rows[2 + i];
    }

    // The same pages as PNG pictures, 8.5 by 11 inches at 360 pixels per inch.
    const ProcessResult png = print_tool(ws.path, {"PRN", "--png", "pages"});
    EXPECT_EQ(png.status, EXIT_PRINTED) << png.err;
    const std::vector<std::string> expected = {"page-001.png", "page-002.png", "page-003.png", "page-004.png",
                                               "page-005.png"};
    ASSERT_EQ(folder_entries(ws.file("pages")), expected);
    for (const std::string& name : expected) {
        const std::string bytes = read_file(ws.file("pages/" + name));
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x0b\xf4\0\0\x0f\x78", 8)) << name;  // 3060 x 3960
        EXPECT_FALSE(has_execute_bit(ws.file("pages/" + name)));
    }
}

// The number of attribute `name` in an element of poppler's XML.
double attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    return at == std::string::npos ? -1 : std::stod(element.substr(at + name.size() + 3));
}

// The first element `tag` of a page as pdftohtml -xml gives it (in pixels
// of 1/108 inch: 1.5 times the PDF's points).
std::string xml_element(const std::string& xml, const std::string& tag) {
    const std::size_t at = xml.find("<" + tag + " ");
    return at == std::string::npos ? "" : xml.substr(at, xml.find('>', at) - at);
}

// Letter and A4: every page of the paper's size, a footer with the
// printer file's name, the page's number and the day (SOURCE_DATE_EPOCH's,
// which the PDF's creation date also has), and each hard copy at its true
// size (120 by 72 dots per inch) in the middle of its page.
TEST(PrintRoad, PagesOnLetterAndA4WithFootersAndHardCopiesInTheMiddle) {
    ASSERT_TRUE(have_poppler()) << "poppler-utils is missing: scripts/install-deps.sh installs it";
    const TempDir ws;
    printing_session(ws);
    struct Paper {
        const char* option;
        const char* size;  // as pdfinfo names it
        double width_inches, height_inches;
    };
    const Paper papers[] = {{"", "612 x 792 pts (letter)", 8.5, 11},
                            {"letter", "612 x 792 pts (letter)", 8.5, 11},
                            {"A4", "595.276 x 841.89 pts (A4)", 210 / 25.4, 297 / 25.4}};
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.option);
        std::string command = "SOURCE_DATE_EPOCH=1798804800 exec " + std::string(PMFIR_PRINT_BINARY) + " PRN -o out.pdf";
        if (*paper.option != '\0') command += std::string(" --paper ") + paper.option;
        const ProcessResult r = run_binary("/bin/sh", ws.path, "", {"-c", command});
        ASSERT_EQ(r.status, EXIT_PRINTED) << r.err;

        const ProcessResult info = run_binary(POPPLER + "pdfinfo", ws.path, "", {"-isodates", "-f", "1", "-l", "5", "out.pdf"});
        const std::vector<std::string> lines = squeezed_lines(info.out);
        for (int page = 1; page <= 5; ++page) {
            const std::string size = "Page " + std::to_string(page) + " size: " + paper.size;
            EXPECT_NE(std::find(lines.begin(), lines.end(), size), lines.end()) << info.out;
        }
        EXPECT_NE(std::find(lines.begin(), lines.end(), "CreationDate: 2027-01-01T12:00:00Z"), lines.end()) << info.out;

        for (int page = 1; page <= 5; ++page) {
            const std::string k = std::to_string(page);
            const ProcessResult text = run_binary(POPPLER + "pdftotext", ws.path, "", {"-f", k, "-l", k, "out.pdf", "-"});
            const std::vector<std::string> shown = squeezed_lines(text.out);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), "PRN \xe2\x80\x94 page " + k + " of 5 \xe2\x80\x94 2027-01-01") << text.out;
        }

        // Pages 3 to 5 hold a hard copy each: its 640 by 200 dots at 120
        // by 72 dots per inch (5 1/3 by 2 7/9 inches) in the middle of the
        // page.
        constexpr double PIXELS_PER_INCH = 108;
        for (int page = 3; page <= 5; ++page) {
            const std::string k = std::to_string(page);
            const std::string xml =
                run_binary(POPPLER + "pdftohtml", ws.path, "", {"-xml", "-stdout", "-f", k, "-l", k, "out.pdf"}).out;
            const std::string sheet = xml_element(xml, "page"), image = xml_element(xml, "image");
            ASSERT_FALSE(image.empty()) << xml;
            EXPECT_NEAR(attribute(sheet, "width"), paper.width_inches * PIXELS_PER_INCH, 1);
            EXPECT_NEAR(attribute(sheet, "height"), paper.height_inches * PIXELS_PER_INCH, 1);
            EXPECT_NEAR(attribute(image, "width"), 640.0 / 120 * PIXELS_PER_INCH, 1) << image;
            EXPECT_NEAR(attribute(image, "height"), 200.0 / 72 * PIXELS_PER_INCH, 1) << image;
            EXPECT_NEAR(attribute(image, "left") + attribute(image, "width") / 2, attribute(sheet, "width") / 2, 1);
            EXPECT_NEAR(attribute(image, "top") + attribute(image, "height") / 2, attribute(sheet, "height") / 2, 1);
        }
    }
    // The pictures keep their printer's resolution: 640 by 200 dots at 120
    // by 72 dots per inch.
    const ProcessResult images = run_binary(POPPLER + "pdfimages", ws.path, "", {"-list", "out.pdf"});
    const std::vector<std::string> rows = squeezed_lines(images.out);
    ASSERT_EQ(rows.size(), 5u) << images.out;
    for (std::size_t i = 2; i < rows.size(); ++i)
        EXPECT_NE(rows[i].find(" stencil 640 200 - 1 1 image no "), std::string::npos) << rows[i];
    for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_NE(rows[i].find(" 0 120 72 "), std::string::npos) << rows[i];

    // PNG pages of A4 are the paper's size at 360 pixels per inch.
    ASSERT_EQ(print_tool(ws.path, {"PRN", "--png", "pages", "--paper", "a4"}).status, EXIT_PRINTED);
    const std::string png = read_file(ws.file("pages/page-003.png"));
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x0b\xa0\0\0\x10\x71", 8));  // 2976 x 4209
}

struct Word {
    double x0, y0, x1, y1;
    std::string text;
};

// The words of page 1 with their boxes, as pdftotext -bbox gives them.
std::vector<Word> page_words(const std::string& folder, const std::string& pdf) {
    const std::string xml =
        run_binary(POPPLER + "pdftotext", folder, "", {"-bbox", "-f", "1", "-l", "1", pdf, "-"}).out;
    std::vector<Word> words;
    for (std::size_t at = xml.find("<word "); at != std::string::npos; at = xml.find("<word ", at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        const std::size_t text = xml.find('>', at) + 1;
        words.push_back({attribute(element, "xMin"), attribute(element, "yMin"), attribute(element, "xMax"),
                         attribute(element, "yMax"), xml.substr(text, xml.find('<', text) - text)});
    }
    return words;
}

// The footer goes where the sheet has nothing printed: the bottom edge, the
// top edge when the print reaches the bottom, up the right-hand margin when
// it fills the sheet from its first line to its last. It never covers a
// printed character and stays on the paper.
TEST(PrintRoad, TheFooterStandsWhereNothingIsPrinted) {
    ASSERT_TRUE(have_poppler()) << "poppler-utils is missing: scripts/install-deps.sh installs it";
    const std::string line = std::string(80, 'X') + "\r\n";
    std::string full, head, tail = "\r\n\r\n\r\n\r\n";
    for (int k = 0; k < 66; ++k) full += line;
    for (int k = 0; k < 60; ++k) head += line;
    for (int k = 0; k < 62; ++k) tail += line;
    struct Case {
        const char* what;
        std::string prn;
        const char* paper;
        const char* edge;
    };
    const Case cases[] = {{"66 lines", full, "letter", "right"}, {"lines 1 to 60", head, "letter", "bottom"},
                          {"lines 5 to 66", tail, "letter", "top"},  {"66 lines on A4", full, "a4", "bottom"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir ws;
        write_file(ws.file("PRN"), c.prn);
        ASSERT_EQ(print_tool(ws.path, {"--paper", c.paper}).status, EXIT_PRINTED);
        const std::vector<Word> words = page_words(ws.path, "PRN.pdf");
        std::vector<Word> printed, footer;
        for (const Word& w : words) (w.text.starts_with("XXXX") ? printed : footer).push_back(w);
        EXPECT_EQ(printed.size(), c.prn.size() / line.size());
        ASSERT_EQ(footer.size(), 8u);  // PRN - page 1 of 1 - date
        EXPECT_EQ(footer[0].text, "PRN");
        EXPECT_EQ(footer[2].text, "page");
        const double width = std::string(c.paper) == "a4" ? 595.276 : 612, height = std::string(c.paper) == "a4" ? 841.89 : 792;
        for (const Word& f : footer) {
            EXPECT_GE(f.x0, 0);
            EXPECT_GE(f.y0, 0);
            EXPECT_LE(f.x1, width);
            EXPECT_LE(f.y1, height);
            for (const Word& p : printed)
                EXPECT_TRUE(f.x1 <= p.x0 || p.x1 <= f.x0 || f.y1 <= p.y0 || p.y1 <= f.y0) << f.text << " on " << p.y0;
        }
        const std::string edge = footer[0].y0 > height - 20 ? "bottom" : footer[0].y1 < 20 ? "top"
                                 : footer[0].x0 > width - 20 ? "right" : "elsewhere";
        EXPECT_EQ(edge, c.edge);
    }
}

TEST(PrintRoad, PaperMustBeLetterOrA4) {
    const TempDir ws;
    write_file(ws.file("PRN"), "\r\n\fHELLO\r\n");
    const ProcessResult r = print_tool(ws.path, {"--paper", "legal"});
    EXPECT_EQ(r.status, EXIT_USAGE);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "pmfir-print: --paper: legal not in {letter,a4}");
    EXPECT_FALSE(file_exists(ws.file("PRN.pdf")));
}

// A broken printer file, how it is made in the folder, and what pmfir-print
// must say about it.
struct Broken {
    const char* name;
    void (*make)(const std::string& path);
    int status;
    const char* says;
};

void make_empty(const std::string& path) { write_file(path, ""); }
void make_folder(const std::string& path) { mkdir(path.c_str(), 0777); }
void make_missing(const std::string&) {}
void make_sparse_gigabyte(const std::string& path) {
    write_file(path, "");
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 30), 0);
}
void make_random(const std::string& path) {
    std::mt19937 rng(5);
    std::string bytes(65536, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    write_file(path, bytes);
}
void make_blank_paper(const std::string& path) { write_file(path, "\r\n\f\r\n\r\n\f"); }

TEST(PrintRoad, BrokenPrinterFilesAreToldAndNothingHalfWritten) {
    const Broken cases[] = {
        {"empty", make_empty, EXIT_NOTHING_PRINTED, "PRN is empty: nothing has been printed"},
        {"blank paper", make_blank_paper, EXIT_NOTHING_PRINTED, "nothing printed on any page"},
        {"a folder", make_folder, EXIT_UNREADABLE, "PRN: is a folder"},
        {"missing", make_missing, EXIT_UNREADABLE, "PRN: No such file or directory"},
        {"1 GB sparse", make_sparse_gigabyte, EXIT_UNREADABLE, "larger than 32 MiB"},
        {"random bytes", make_random, EXIT_NOT_UNDERSTOOD, "PRN does not look like a printer file"},
    };
    for (const Broken& c : cases) {
        const TempDir ws;
        c.make(ws.file("PRN"));
        const std::vector<std::string> before = folder_entries(ws.path);
        const ProcessResult r = print_tool(ws.path, {"PRN", "-o", "out.pdf"});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        // Only the finished output is ever added to the folder.
        std::vector<std::string> after = folder_entries(ws.path);
        if (c.status == EXIT_NOT_UNDERSTOOD) {
            EXPECT_EQ(read_file(ws.file("out.pdf")).substr(0, 5), "%PDF-") << c.name;
            after.erase(std::find(after.begin(), after.end(), "out.pdf"));
        }
        EXPECT_EQ(after, before) << c.name;
    }
}

// A hard copy cut off at each of its band boundaries: the cut is told with
// its offset, the report page before it and the bands before the cut are
// still written.
TEST(PrintRoad, HardCopiesCutAtEveryBandBoundary) {
    auto s = std::make_unique<Session>();
    begin_plot(*s);
    for (int x = 0; x < CANVAS_WIDTH; ++x) s->console.screen.canvas.set(x, x % CANVAS_HEIGHT, 1);
    const std::string report = "\r\n\fA REPORT LINE\r\n\f";
    for (const int type : {0, 1, 2}) {
        const std::string copy = hard_copy_bytes(*s, type);
        const std::size_t band_bytes = type == 0 ? 642 : type == 1 ? 650 : 658;
        const int bands = type == 0 ? 28 : 25;
        for (int k = 0; k <= bands; ++k) {
            const TempDir ws;
            const std::string prn = report + copy.substr(0, 19 + static_cast<std::size_t>(k) * band_bytes);
            write_file(ws.file("PRN"), prn);
            const ProcessResult r = print_tool(ws.path, {});
            EXPECT_EQ(r.status, EXIT_NOT_UNDERSTOOD) << type << " " << k;
            EXPECT_NE(r.err.find("PRN: offset " + std::to_string(prn.size()) + ": the hard copy (command set"),
                      std::string::npos)
                << type << " " << k << ": " << r.err;
            EXPECT_NE(r.err.find("cut off"), std::string::npos) << r.err;
            EXPECT_EQ(read_file(ws.file("PRN.pdf")).substr(0, 5), "%PDF-") << type << " " << k;
        }
    }
}

TEST(PrintRoad, CommandLine) {
    const TempDir ws;
    const ProcessResult help = print_tool(ws.path, {"--help"});
    EXPECT_EQ(help.status, EXIT_PRINTED);
    EXPECT_NE(help.out.find("usage: pmfir-print [PRN] [-o OUT.pdf]"), std::string::npos);
    EXPECT_NE(help.out.find("Exit status:"), std::string::npos);

    EXPECT_EQ(print_tool(ws.path, {"--colour"}).status, EXIT_USAGE);
    EXPECT_EQ(print_tool(ws.path, {"-o"}).status, EXIT_USAGE);
    EXPECT_EQ(print_tool(ws.path, {"A", "B"}).status, EXIT_USAGE);
    EXPECT_EQ(print_tool(ws.path, {"-o", "x.pdf", "--png", "d"}).status, EXIT_USAGE);

    // An output that cannot be written; an old output with execute bits
    // loses them when it is replaced.
    write_file(ws.file("PRN"), "\r\n\fHELLO\r\n");
    const ProcessResult nowhere = print_tool(ws.path, {"-o", "no/such/folder.pdf"});
    EXPECT_EQ(nowhere.status, EXIT_UNWRITABLE);
    EXPECT_NE(nowhere.err.find("cannot write no/such/folder.pdf"), std::string::npos) << nowhere.err;
    write_file(ws.file("PRN.pdf"), "old");
    chmod(ws.file("PRN.pdf").c_str(), 0755);
    EXPECT_EQ(print_tool(ws.path, {}).status, EXIT_PRINTED);
    EXPECT_EQ(read_file(ws.file("PRN.pdf")).substr(0, 5), "%PDF-");
    EXPECT_FALSE(has_execute_bit(ws.file("PRN.pdf")));
    write_file(ws.file("pages"), "a file in the way");
    EXPECT_EQ(print_tool(ws.path, {"--png", "pages"}).status, EXIT_UNWRITABLE);
}

}  // namespace
}  // namespace pmfir::test
