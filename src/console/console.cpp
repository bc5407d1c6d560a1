#include "console/console.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "formats/fields.h"
#include "formats/number.h"

namespace pmfir {

namespace {

void put(Console& console, unsigned char c) { tty_write(console.screen, c); }

void put_all(Console& console, std::string_view text) {
    for (char c : text) put(console, static_cast<unsigned char>(c));
}

// The vertical movement a record's control character asks for, when the
// record starts a line (the state is LINE_OWED or LINE_FRESH).
void start_line(Console& console, char control) {
    switch (control) {
        case '+':
            put(console, '\r');
            break;
        case '0':
            put_all(console, "\r\n\n");
            break;
        case '1':
            // A new page on the printer; on the screen the form feed is one
            // blank cell, rubbed out again, so this is a plain new line.
            put_all(console, "\r\n\f\b \r");
            break;
        case ' ':
            // At the start of an empty line there is nothing to do.
            if (console.line_state == LineState::LINE_FRESH) break;
            put_all(console, "\r\n");
            break;
        default:
            put_all(console, "\r\n");
            break;
    }
}

// Nearest single-precision value of a double within the typed-number range:
// magnitudes beyond the largest single stop there (unlike the plots'
// to_single_or_infinity, which overflows to an infinity).
float to_single_within_range(double v) {
    // Magnitudes between FLT_MAX and the range limit round to FLT_MAX; the
    // conversion itself is only defined inside the float range.
    if (v > static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

// The prompt's hint for the wait to come. Another notice (the workspace
// hint) stays when the prompt has none; every line typed clears it.
void offer_prompt_hint(Console& console, const std::string& key) {
    if (!console.prompt_hint) return;
    std::string hint = console.prompt_hint(key);
    if (!hint.empty()) console.io.notice = std::move(hint);
}

}  // namespace

void write_record(Console& console, std::string_view text, RecordEnd end) {
    if (console.line_state == LineState::LINE_OPEN) {
        // A continuation: every character, the first included, goes on the
        // open line. An empty record only closes the line.
        put_all(console, text);
    } else {
        if (text.empty()) text = " ";
        start_line(console, text.front());
        put_all(console, text.substr(1));
    }
    console.line_state = end == RecordEnd::LEAVE_OPEN ? LineState::LINE_OPEN : LineState::LINE_OWED;
}

void write_empty_line(Console& console, int count) {
    for (int k = 0; k < count; ++k) write_record(console, "");
}

bool read_line(Console& console, std::string& line) {
    line.clear();
    if (console.end_of_input) return false;
    if (console.line_state == LineState::LINE_OWED) {
        put_all(console, "\r\n");
        console.line_state = LineState::LINE_FRESH;
    }
    if (platform_read_line(console.io, console.screen, line) == LineRead::EndOfInput) {
        line.clear();
        console.end_of_input = true;
        return false;
    }
    console.line_state = LineState::LINE_FRESH;
    return true;
}

int prompt_length(std::string_view prompt) {
    int last = 0;
    const std::size_t limit = std::min<std::size_t>(prompt.size(), PROMPT_SCAN_LIMIT);
    for (std::size_t i = 0; i < limit; ++i) {
        const char c = prompt[i];
        if (c == '\\') break;
        if (c != ' ' && c != '\0' && c != '\r') last = static_cast<int>(i) + 1;
    }
    return last;
}

void print_prompt(Console& console, std::string_view prompt) {
    write_record(console, " ", RecordEnd::LEAVE_OPEN);
    const int length = prompt_length(prompt);
    if (length > 0) write_record(console, prompt.substr(0, static_cast<std::size_t>(length)), RecordEnd::LEAVE_OPEN);
}

void print_prompt_and_integer(Console& console, std::string_view prompt, std::int32_t n) {
    print_prompt(console, prompt);
    write_record(console, " " + format_integer(n, 6));
}

float read_real(Console& console, std::string_view prompt, std::string_view memory_key) {
    if (console.end_of_input) return 0.0f;
    const std::string key(memory_key.empty() ? prompt : memory_key);
    std::string line;
    for (;;) {
        print_prompt(console, prompt);
        FreeFormItem item;
        do {
            offer_prompt_hint(console, key);
            if (!read_line(console, line)) return 0.0f;
            item = first_item(line);
        } while (item.kind == ItemKind::None);

        if (item.kind == ItemKind::Bad) {
            // Asked again without a word. The rejected read leaves the line
            // state as the prompt left it, so the prompt's own blank record
            // continues the line below the input: one blank, then the prompt.
            console.line_state = LineState::LINE_OPEN;
            continue;
        }
        float value = 0.0f;
        if (item.kind == ItemKind::Empty) {
            const auto it = console.prompt_memory.find(key);
            if (it != console.prompt_memory.end()) value = it->second;
        } else {
            value = to_single_within_range(item.value);
        }
        console.prompt_memory[key] = value;
        return value;
    }
}

char read_answer(Console& console) {
    std::string line;
    if (!read_line(console, line) || line.empty()) return ' ';
    const char c = line.front();
    if (c == 'y') return 'Y';
    if (c == 'n') return 'N';
    return c;
}

void show_default_answer(Console& console, char letter) {
    if (letter == 'Y') {
        paint_line(console, STYLE_ON_RED);
    } else if (letter == 'N') {
        paint_line(console, STYLE_ON_GREEN);
    }
    write_record(console, std::string_view(&letter, 1), RecordEnd::LEAVE_OPEN);
    paint_line(console, STYLE_NORMAL);
}

std::uint8_t style_attribute(int style, int display_type) {
    auto bit = [style](int k) { return (style >> k) & 1; };
    int b0 = bit(0), b1 = bit(1), b2 = bit(2), b3 = bit(3), b4 = bit(4), b6 = bit(6);
    if (display_type != DISPLAY_COLOUR) {
        b0 = b1 = b2 = 1;
        if (b4 == 1) {
            // No reverse video in black and white: it blinks instead.
            b4 = 0;
            b6 = 1;
        }
    }
    const int attribute = b4 == 0 ? 128 * b6 + 8 * b3 + 4 * b1 + 2 * b2 + b0
                                  : 128 * b6 + 8 * b3 + 64 * b1 + 32 * b2 + 16 * b0;
    return static_cast<std::uint8_t>(attribute);
}

void paint_line(Console& console, int style) {
    if (console.graphics_active == GRAPHICS_SCREEN) return;
    fill_row_attribute(console.screen, style_attribute(style, console.display_type));
}

void set_screen_mode(Console& console, int selector) {
    if (selector == GRAPHICS_SCREEN) {
        set_video_mode(console.screen, VIDEO_MODE_GRAPHICS);
    } else if (selector == TEXT_SCREEN) {
        if (console.display_type == DISPLAY_COLOUR) {
            set_video_mode(console.screen, VIDEO_MODE_TEXT_COLOUR);
        } else if (console.display_type == DISPLAY_BLACK_WHITE) {
            set_video_mode(console.screen, VIDEO_MODE_TEXT_BW);
        }
    }
    console.graphics_active = selector;
    if (selector == GRAPHICS_SCREEN) return;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        move_cursor(console, row, 0);
        paint_line(console, STYLE_NORMAL);
    }
    move_cursor(console, 1, 0);
}

void move_cursor(Console& console, int row, int col) { move_cursor(console.screen, row, col); }

void show_status_label(Console& console, std::string_view label, int style) {
    move_cursor(console, PAUSE_ROW, 0);
    // Emits a line end still owed now, not after the label.
    write_record(console, " ", RecordEnd::LEAVE_OPEN);
    move_cursor(console, PAUSE_ROW, 0);
    paint_line(console, style);
    write_record(console, label, RecordEnd::LEAVE_OPEN);
    paint_line(console, STYLE_NORMAL);
    move_cursor(console, PAUSE_ROW, 0);
}

void wait_for_return(Console& console) {
    show_status_label(console, " CR TO CONT ", STYLE_ON_GREEN);
    (void)read_answer(console);  // any line continues
    if (console.end_of_input) return;  // the label stays; nothing more is shown
    move_cursor(console, PAUSE_ROW, 0);
    paint_line(console, STYLE_NORMAL);
    write_record(console, "+           ");
}

void show_working(Console& console) {
    show_status_label(console, "  WORKING ", STYLE_ON_RED_BLINK);
    present(console.io, console.screen);
}

}  // namespace pmfir
