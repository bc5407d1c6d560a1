// Hostile users: whole-program sessions driven by a scripted user that reads
// each question off the screen model and answers it, mostly sensibly and
// otherwise with one of the lines that have broken programs like this one
// (empty, blanks, very long, control characters and bytes above 0x7F, numbers
// out of range, half-numbers, repeat forms). Every session runs on fixed
// seeds and a bounded number of lines; it must end through the menus or at
// the end of its input, keep the cursor on the screen, and leave no file in
// its folder that the program's own reader cannot take back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <optional>
#include <vector>

#include "files/coefficient_file.h"
#include "support/dialogue.h"
#include "support/watch_waits.h"

namespace pmfir {
namespace {

using test::Dialogue;

// ---------------------------------------------------------------------------
// Random choices that come out the same on every standard library: only the
// raw output of mt19937 is used.

struct Rng {
    std::mt19937 engine;
    explicit Rng(std::uint32_t seed) : engine(seed) {}
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine() % n); }
    double unit() { return static_cast<double>(engine()) / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    template <typename T>
    const T& pick(const std::vector<T>& v) {
        return v[below(static_cast<std::uint32_t>(v.size()))];
    }
};

std::string number_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Lines no prompt of the program is meant for.
const std::vector<std::string>& bad_lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v = {
            "", " ", "      ", "\t", "1e39", "-1e39", "1*", "*5", "2*10", "--1", "1e", "e5", ".", "+", "-",
            "1.5-3", "1D1", "-1", "0", "1e38", "-1e38", "1e-38", "1e10", "-1e10", "3.4028236e38",
            "3.4028235e38", "1e-45", "NaN", "nan", "inf", "-inf", "INFINITY", "0x1p3", "1e+", "1..2", "1,2",
            ",", "/", "2147483648", "-2147483649", "99999999999999999999", "\x1b[2J\x1b[H", "\x01\x02\x03",
            "\b\b\b\b", "\x7f\x7f", "\x0c", "abc", "y", "Y", "n", "E", "e", "*", "1*2*3", "5*", "0*0",
        };
        v.push_back(std::string(10000, '9'));
        v.push_back(std::string(10000, 'x'));
        v.push_back("1" + std::string(9999, '0'));
        v.push_back("0." + std::string(9998, '0'));
        std::string high;
        for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
        v.push_back(high);
        std::string control;
        for (int b = 1; b < 0x20; ++b) {
            if (b != '\n' && b != '\r') control.push_back(static_cast<char>(b));
        }
        v.push_back(control);
        return v;
    }();
    return lines;
}

// ---------------------------------------------------------------------------
// The screen as the user sees it

// Row r up to column `end`, trailing blanks removed; on the graphics screen
// only the cells holding console text count.
std::string screen_row(const ScreenModel& screen, int r, int end = SCREEN_COLS) {
    std::string out;
    for (int c = 0; c < end; ++c) {
        const Cell& cell = screen.text.at(r, c);
        const bool text = !screen.graphics() || cell.text_on_graphics;
        out.push_back(text ? static_cast<char>(cell.ch) : ' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool screen_has(const ScreenModel& screen, const std::string& text) {
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        if (screen_row(screen, r).find(text) != std::string::npos) return true;
    }
    return false;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------
// The scripted user

// What a user of a session prefers: the filter type of the main menu (0 for
// any), how often a line is a bad one, and the weights of the post-design
// and plot menu options.
struct Temper {
    int type = 0;
    double junk = 0.2;
    std::vector<int> main_choices = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 5, 6, 7};
    std::vector<int> post_choices = {1, 2, 2, 3, 4, 4, 5, 5, 6};
    std::vector<int> plot_choices = {1, 2, 3, 4};
    std::vector<std::string> read_names = {"", "KESTA", "KESTA.FLT"};
};

// Names typed at the coefficient file prompts besides the ones a session
// offers.
const std::vector<std::string>& hostile_names() {
    static const std::vector<std::string> names = {
        "", " ", "   OUT", "OUT", "OUT.FLT", "B:OUT", "b:OUT", "C:OUT", "Z:OUT", "A B C", "ABC.", "ABC.DAT",
        "TOOLONGFILENAME.FLTX", "..", ".", "/tmp/pmfir-robustness", "../UP", "B:", ":", "X:Y:Z", "\x01\x02",
        "PRN", "VORL.PAR", "HI.BAT", "LAST.NAM", std::string(10000, 'N'), std::string(40, 'A') + ".FLT",
        std::string("\x80\x81\xfe\xff", 4),
    };
    return names;
}

struct User {
    Rng rng;
    Temper temper;
    // The last band edge this user typed in the entry now running; every
    // next edge lies above it.
    double last_edge = 0.0;
    std::set<std::string> seen;  // the kinds of question met

    User(std::uint32_t seed, Temper t) : rng(seed), temper(std::move(t)) {}

    std::string junk() { return rng.pick(bad_lines()); }

    std::string next_edge(double nyquist, bool may_end_at_nyquist) {
        if (may_end_at_nyquist && rng.chance(0.15)) {
            last_edge = nyquist;
        } else {
            last_edge += (nyquist - last_edge) * rng.between(0.08, 0.35);
        }
        return number_text(last_edge);
    }

    std::string answer(const Session& s) {
        const ScreenModel& screen = s.console.screen;
        // A blank line at a number prompt leaves the prompt on a row above
        // and the program waiting for the same answer.
        std::string prompt = screen_row(screen, screen.text.row, screen.text.col);
        for (int r = screen.text.row - 1; prompt.empty() && screen.text.col <= 1 && r >= 0 &&
                                          r >= screen.text.row - 3;
             --r) {
            prompt = screen_row(screen, r);
        }
        const bool graphics = s.console.graphics_active == GRAPHICS_SCREEN;
        const double nyquist = s.spec.nyquist_khz;

        auto note = [&](const char* kind) { seen.insert(kind); };
        const bool bad = rng.chance(temper.junk);

        if (screen.text.row == PAUSE_ROW && has(screen_row(screen, PAUSE_ROW), "CR TO CONT")) {
            note("pause");
            return bad ? junk() : "";
        }
        if (has(prompt, "OPTION DESIRED =")) {
            if (bad) return junk();
            if (screen_has(screen, "PLOT MENU")) {
                note("plot menu");
                return std::to_string(rng.pick(temper.plot_choices));
            }
            if (screen_has(screen, "ENTER CORRESPONDING NUMBER FOR")) {
                note("post-design menu");
                if (rng.chance(0.03)) return rng.chance(0.5) ? "7" : "8";
                return std::to_string(rng.pick(temper.post_choices));
            }
            note("main menu");
            if (rng.chance(0.03)) return rng.chance(0.5) ? "9" : "10";
            if (temper.type != 0 && rng.chance(0.8)) return std::to_string(temper.type);
            return std::to_string(rng.pick(temper.main_choices));
        }
        if (has(prompt, "ENTER SAMPLING FREQUENCY")) {
            note("sampling");
            last_edge = 0.0;
            if (bad) return junk();
            return rng.pick(std::vector<std::string>{"8", "10", "1", "44.1", "8", "10", "0.001", "1e5", "2e30",
                                                     "1e-30", "-8"});
        }
        if (has(prompt, "NUMBER OF BANDS")) {
            note("band count");
            last_edge = 0.0;
            if (bad) return junk();
            return std::to_string(2 + rng.below(rng.chance(0.1) ? 9 : 3));
        }
        if (has(prompt, "BAND EDGE (KHZ)") && graphics) {
            note("exploded view");
            return rng.pick(std::vector<std::string>{
                "0", "-5", "1e38", "-1e38", "1e-38", number_text(nyquist), number_text(nyquist * rng.unit()),
                number_text(nyquist * rng.unit()), number_text(nyquist * 2), "1.00049", "2.0004", "1e10", junk()});
        }
        if (has(prompt, "FREQUENCY (KILOHERTZ) TO EVALUATE")) {
            note("evaluate");
            return rng.pick(std::vector<std::string>{"1e38", "-1e38", "3.4028235e38", "0", "1e-38",
                                                     number_text(nyquist), number_text(nyquist * rng.unit()),
                                                     "1e10", junk()});
        }
        if (has(prompt, "CUTOFF FREQUENCY") || has(prompt, "BAND EDGE")) {
            note("edge");
            const bool first = (s.spec.type == LOWPASS && has(prompt, "PASSBAND CUTOFF")) ||
                               (s.spec.type == HIGHPASS && has(prompt, "STOPBAND CUTOFF")) ||
                               (s.spec.type >= BANDPASS && s.spec.type <= BANDSTOP && has(prompt, "LOWER")) ||
                               (s.spec.type >= DIFFERENTIATOR && has(prompt, "LOWER"));
            if (first) last_edge = 0.0;
            if (bad) return junk();
            if (first && s.spec.type == DIFFERENTIATOR && rng.chance(0.3)) return "0";
            const bool inclusive = s.spec.type >= MULTIBAND && has(prompt, "UPPER");
            return next_edge(nyquist, inclusive);
        }
        if (has(prompt, "PERCENT RIPPLE")) {
            note("ripple");
            return bad ? junk() : number_text(rng.between(0.1, 20));
        }
        if (has(prompt, "RIPPLE")) {
            note("ripple");
            return bad ? junk() : number_text(rng.between(0.0005, 0.2));
        }
        if (has(prompt, "GAIN =")) {
            note("gain");
            if (bad) return junk();
            return rng.pick(std::vector<std::string>{"0", "1", "0.5", "2", "1", "0", "1e5", "-2"});
        }
        if (has(prompt, "SLOPE")) {
            note("slope");
            return bad ? junk() : number_text(rng.between(0.05, 3));
        }
        if (has(prompt, "LENGTH OF FILTER")) {
            note("length");
            if (bad) return junk();
            if (rng.chance(0.08)) return rng.pick(std::vector<std::string>{"3", "4", "129", "130", "130.5", "2.9"});
            return std::to_string(3 + rng.below(38));
        }
        if (has(prompt, "NUMBER OF BITS FOR QUANTIZATION")) {
            note("bits");
            if (bad) return junk();
            return rng.pick(std::vector<std::string>{"4", "8", "12", "16", "16.5", "3.9", "17", "4.9"});
        }
        if (has(prompt, "FILENAME (KESTA.FLT)")) {
            note("write name");
            return rng.chance(0.5) ? rng.pick(temper.read_names) : rng.pick(hostile_names());
        }
        if (has(prompt, "FILENAME TO READ")) {
            note("read name");
            const std::string name = rng.chance(0.75) ? rng.pick(temper.read_names) : rng.pick(hostile_names());
            if (name == "PIPE" || name == "ENDLESS") note("read no file");
            return name;
        }
        if (has(prompt, "HARD COPY")) note("hard copy");
        if (has(prompt, "EXPLODED VIEW")) {
            note("exploded question");
            if (bad) return junk();
            return rng.pick(std::vector<std::string>{"Y", "y", "E", "E", "e", "N", ""});
        }
        if (has(prompt, "(Y OR N)") || has(prompt, "(A,B,C,D,E)") || has(prompt, "ONLY PLEASE")) {
            note("question");
            if (bad) return junk();
            return rng.pick(std::vector<std::string>{"Y", "y", "N", "n", "", "B", "x"});
        }
        note("other");
        return bad || rng.chance(0.5) ? junk() : "";
    }
};

// ---------------------------------------------------------------------------
// A session: the program on a worker thread, its input and its snapshot
// output through pipes; the user answers at every input wait, while the
// program is blocked reading, until the budget of lines is spent. Then input
// ends.

struct SessionEnd {
    int status = -1;
    std::size_t lines_typed = 0;
    std::size_t waits = 0;
};

SessionEnd run_session(Dialogue& d, User& user, std::size_t budget) {
    SessionEnd end;
    Session& session = *d.session;
    session.files.root = d.dir.path;
    ConsoleIO& io = session.console.io;
    const auto cursor_on_screen = [&](const std::string& when) {
        const TextScreen& text = session.console.screen.text;
        EXPECT_TRUE(text.row >= 0 && text.row < SCREEN_ROWS && text.col >= 0 && text.col < SCREEN_COLS)
            << "cursor at " << text.row << "," << text.col << " " << when;
    };
    int status = -1;
    const test::WatchedRun w = test::answer_waits(
        [&](std::size_t k, const std::string&) -> std::optional<std::string> {
            cursor_on_screen("at wait " + std::to_string(k + 1));
            if (end.lines_typed == budget) return std::nullopt;
            ++end.lines_typed;
            return user.answer(session);
        },
        [&](int in_fd, int out_fd) {
            io.input = InputKind::Stream;
            io.in_fd = in_fd;
            io.presentation = PresentationKind::Snapshot;
            io.out_fd = out_fd;
            status = main_loop(session);
            present_final(io, session.console.screen);
        });
    if (!w.started) return end;
    EXPECT_FALSE(w.input_failed) << "input pipe";
    for (std::size_t k = 0; k < w.screens.size(); ++k) {
        const std::string& screen = w.screens[k];
        EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), SCREEN_ROWS + 1) << "screen " << k;
    }
    cursor_on_screen("at the end");
    end.waits = w.waits;
    end.status = status;
    return end;
}

// ---------------------------------------------------------------------------
// The folder after a session

// Files put into the folder before the session, by name, with their contents.
using Placed = std::map<std::string, std::string>;

// Every file left in the folder is one the program owns (the parameter file,
// HI.BAT, LAST.NAM, the printer spool), one placed there and left as it was,
// or a coefficient file the program's reader takes back as a design.
void expect_folder_sound(const Dialogue& d, const Placed& placed) {
    namespace fs = std::filesystem;
    const std::set<std::string> own = {"VORL.PAR", "SELECT.EXE", "HI.BAT", "LAST.NAM", "PRN"};
    for (const auto& entry : fs::recursive_directory_iterator(d.dir.path)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), d.dir.path).generic_string();
        if (own.count(name) != 0) continue;
        const std::string contents = test::read_file(entry.path().string());
        const auto before = placed.find(name);
        if (before != placed.end() && before->second == contents) continue;
        FilterSpec spec;
        DesignResult result;
        const FileReadOutcome outcome = parse_coefficient_file(contents, spec, result);
        EXPECT_EQ(outcome.status, FileReadStatus::Design)
            << name << " is no design the reader takes: " << outcome.problem << "\n"
            << contents.substr(0, 400);
    }
    if (d.has("LAST.NAM")) {
        const std::string last = d.read("LAST.NAM");
        EXPECT_EQ(last.size(), 22u) << last;
        EXPECT_EQ(last.substr(20), "\r\n");
    }
}

void expect_session_sound(const SessionEnd& end, const Dialogue& d, std::size_t budget) {
    EXPECT_TRUE(end.status == EXIT_STATUS_MENU_EXIT || end.status == EXIT_STATUS_END_OF_INPUT) << "status " << end.status << ": " << d.session->fatal_message;
    if (end.status == EXIT_STATUS_END_OF_INPUT) {
        EXPECT_EQ(d.session->fatal_message, "pmfir: end of console input");
        EXPECT_EQ(end.lines_typed, budget) << "input ended before the budget was typed";
    } else if (end.status == EXIT_STATUS_MENU_EXIT) {
        EXPECT_EQ(d.session->fatal_message, "");
    }
    EXPECT_LE(end.lines_typed, budget);
}

// ---------------------------------------------------------------------------
// Broken coefficient files

std::vector<std::string> file_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// A real design's file with some of its lines replaced by hostile values.
std::string mutated_file(const std::string& base, Rng& rng) {
    static const std::vector<std::string> values = {
        "1e38",   "-1e38", "1e39",  "nan",   "-1",          "0",           "130",  "131",   "2147483647",
        "-2147483648", "99999999999", "1*", ",", "/", "", "1e-38", "3.4028235e38", "-0", "10", "11", "7", "8",
        "3", "1.5-3", std::string(10000, '7'), "\x01", "\xff\xfe", "  0.000000E+000", "     2.0000000"};
    std::vector<std::string> lines = file_lines(base);
    const std::uint32_t changes = 1 + rng.below(3);
    for (std::uint32_t k = 0; k < changes && !lines.empty(); ++k) {
        lines[rng.below(static_cast<std::uint32_t>(lines.size()))] = rng.pick(values);
    }
    if (rng.chance(0.2)) lines.resize(rng.below(static_cast<std::uint32_t>(lines.size())));
    return join_lines(lines);
}

Placed broken_files(Rng& rng) {
    const std::string base = test::read_file(test::data_path("files/lowpass_4_quantized.flt"));
    const std::string road = test::read_file(test::data_path("e2e/file_road_KESTA.FLT"));
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    Placed placed = {
        {"EMPTY.FLT", ""},
        {"KIND1.FLT", "1\r\n"},
        {"KIND2.FLT", "  2\r\n"},
        {"KIND9.FLT", "9\r\n"},
        {"ZERO.FLT", "\x1a"},
        {"SHORT.FLT", join_lines([&] {
             std::vector<std::string> l = file_lines(base);
             l.resize(10);
             return l;
         }())},
        {"BYTES.FLT", bytes},
        {"LONG.FLT", "3\r\n" + std::string(10000, '4') + "\r\n"},
        {"HUGE.FLT", "3\r\n2147483647\r\n"},
        {"LFONLY.FLT", [&] {
             std::string t = base;
             t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
             return t;
         }()},
        {"GOOD.FLT", base},
        {"ROAD.FLT", road},
        {"B/DRIVE.FLT", base},
    };
    for (int k = 0; k < 10; ++k) {
        placed["MUT" + std::to_string(k) + ".FLT"] = mutated_file(k % 2 == 0 ? base : road, rng);
    }
    return placed;
}

std::vector<std::string> read_names_of(const Placed& placed) {
    std::vector<std::string> names = {"", "KESTA"};
    for (const auto& [name, contents] : placed) {
        names.push_back(name.rfind("B/", 0) == 0 ? "B:" + name.substr(2) : name);
    }
    return names;
}

// ---------------------------------------------------------------------------
// The sessions

struct Walk {
    std::uint32_t seed;
    Temper temper;
    std::size_t budget;
    bool broken_files = false;
};

// Runs the walks; returns the kinds of question met over all of them.
std::set<std::string> run_walks(const std::vector<Walk>& walks) {
    std::set<std::string> seen;
    for (const Walk& walk : walks) {
        SCOPED_TRACE("seed " + std::to_string(walk.seed));
        Dialogue d;
        d.put_default_files();
        Rng files_rng(walk.seed * 7919u + 1u);
        Placed placed;
        Temper temper = walk.temper;
        if (walk.broken_files) {
            placed = broken_files(files_rng);
            for (const auto& [name, contents] : placed) d.put(name, contents);
            temper.read_names = read_names_of(placed);
            // Names that lead to no file at all: a named pipe nobody writes
            // to and a device that never ends.
            EXPECT_EQ(mkfifo(d.path("PIPE.FLT").c_str(), 0600), 0);
            std::filesystem::create_symlink("/dev/zero", d.path("ENDLESS.FLT"));
            temper.read_names.insert(temper.read_names.end(), {"PIPE", "ENDLESS"});
        }
        User user(walk.seed, temper);
        const SessionEnd end = run_session(d, user, walk.budget);
        expect_session_sound(end, d, walk.budget);
        expect_folder_sound(d, placed);
        seen.insert(user.seen.begin(), user.seen.end());
        if (testing::Test::HasFailure()) break;  // one broken session tells enough
    }
    return seen;
}

void expect_met(const std::set<std::string>& seen, const std::vector<std::string>& kinds) {
    for (const std::string& kind : kinds) EXPECT_EQ(seen.count(kind), 1u) << "no session met: " << kind;
}

TEST(Robustness, EveryFilterTypeThroughItsMenus) {
    std::vector<Walk> walks;
    for (int type = 1; type <= 7; ++type) {
        for (std::uint32_t k = 0; k < 6; ++k) {
            Temper t;
            t.type = type;
            t.junk = k == 5 ? 0.4 : 0.12;
            walks.push_back({static_cast<std::uint32_t>(100 * type + k), t, 160});
        }
    }
    const std::set<std::string> seen = run_walks(walks);
    expect_met(seen, {"main menu", "sampling", "band count", "edge", "ripple", "gain", "slope", "length",
                      "question", "pause", "post-design menu", "plot menu", "bits", "write name"});
}

TEST(Robustness, PlotsWithHostileRangesAndFrequencies) {
    std::vector<Walk> walks;
    for (std::uint32_t k = 0; k < 21; ++k) {
        Temper t;
        t.type = static_cast<int>(1 + k % 7);
        t.junk = 0.1;
        t.post_choices = {2, 2, 2, 2, 5, 1};
        t.plot_choices = {1, 2, 1, 2, 3};
        walks.push_back({1000 + k, t, 160});
    }
    const std::set<std::string> seen = run_walks(walks);
    expect_met(seen, {"plot menu", "hard copy", "exploded question", "exploded view", "evaluate"});
}

TEST(Robustness, CoefficientFilesWrittenAndBrokenFilesRead) {
    std::vector<Walk> walks;
    for (std::uint32_t k = 0; k < 20; ++k) {
        Temper t;
        t.junk = 0.1;
        t.main_choices = {8, 8, 8, 1, 5, 6, 7};
        t.post_choices = {4, 4, 4, 5, 2, 3, 6, 1};
        walks.push_back({2000 + k, t, 160, true});
    }
    const std::set<std::string> seen = run_walks(walks);
    expect_met(seen, {"read name", "read no file", "write name", "post-design menu", "bits"});
}

// A parameter file with some lines replaced by hostile ones. Whatever it
// holds, the run either starts or stops at once with a message and status 2,
// before anything is written.
std::string mutated_parameter_file(Rng& rng) {
    static const std::vector<std::string> values = {
        "", "x", "-1", "1e10", "2147483648", "1*", ",", "/", "99", "0", "3", std::string(10000, 'T'),
        "\x1b[2J\x01\xff", "B:SELECT.EXE", "C:NOWHERE.EXE", "        ", "\t1", "1.5", "+2"};
    std::vector<std::string> lines = file_lines(test::DEFAULT_PARAMETER_FILE);
    const std::uint32_t changes = 1 + rng.below(3);
    for (std::uint32_t k = 0; k < changes; ++k) {
        lines[rng.below(static_cast<std::uint32_t>(lines.size()))] = rng.pick(values);
    }
    if (rng.chance(0.15)) lines.resize(rng.below(static_cast<std::uint32_t>(lines.size())));
    return join_lines(lines);
}

TEST(Robustness, StartUpWithHostileParameterFilesAndOnlyBadLines) {
    std::set<int> statuses;
    for (std::uint32_t k = 0; k < 24; ++k) {
        SCOPED_TRACE("seed " + std::to_string(3000 + k));
        Rng rng(3000 + k);
        Dialogue d;
        Placed placed;
        // No parameter file at all in some (the drive question), a broken
        // one in most.
        if (k % 4 != 0) {
            placed["VORL.PAR"] = k % 4 == 1 ? test::DEFAULT_PARAMETER_FILE : mutated_parameter_file(rng);
            d.put("VORL.PAR", placed["VORL.PAR"]);
            d.put("SELECT.EXE", "");
        }
        Temper t;
        t.junk = k % 2 == 0 ? 1.0 : 0.3;
        User user(3000 + k, t);
        const SessionEnd end = run_session(d, user, 60);
        if (end.status == EXIT_STATUS_FILE_ERROR) {
            EXPECT_NE(d.session->fatal_message, "");
            EXPECT_LE(end.lines_typed, 1u) << "a broken parameter file stops the run at once";
            EXPECT_FALSE(d.has("HI.BAT"));
            EXPECT_EQ(d.read("VORL.PAR"), placed["VORL.PAR"]);
        } else {
            expect_session_sound(end, d, 60);
        }
        expect_folder_sound(d, {});
        statuses.insert(end.status);
    }
    // Some parameter files stop the run, with others it goes on.
    EXPECT_EQ(statuses.count(2), 1u);
    EXPECT_EQ(statuses.count(3), 1u);
}

}  // namespace
}  // namespace pmfir
