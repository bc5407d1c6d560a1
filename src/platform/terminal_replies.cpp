// The terminal's replies to TERMINAL_QUERIES. They arrive on the input, among
// whatever the user types; they are taken out and every other byte is kept.
#include "platform/terminal_replies.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/io_parts.h"
#include "platform/signals.h"

namespace pmfir {

namespace {

constexpr int REPLY_WAIT_MS = 200;      // for the replies at start
constexpr int LATE_REPLY_WAIT_MS = 50;  // for the rest of a reply cut in two

// Waits up to `ms` milliseconds for input bytes and appends them to
// in_buffer. False when none came: the time is up, a terminating signal came
// or the input ended (in_eof is set then).
bool read_more(ConsoleIO& io, int ms) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (terminating_signal() != 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return false;
        switch (wait_for_input(io, static_cast<int>(left))) {
        case InputWait::Bytes: return true;
        case InputWait::Woken: continue;
        case InputWait::TimedOut:
        case InputWait::Ended: return false;
        }
    }
}

// Takes the complete replies out of in_buffer and notes what they say.
// Returns DeviceAttributes once that reply (the last one asked for) is in,
// Partial when the bytes end inside what may be the start of a reply, else
// None.
ReplyKind take_replies(ConsoleIO& io, TerminalState& t) {
    for (;;) {
        const TerminalReply reply = find_terminal_reply(io.in_buffer);
        if (reply.kind == ReplyKind::None || reply.kind == ReplyKind::Partial) return reply.kind;
        io.in_buffer.erase(reply.begin, reply.end - reply.begin);
        if (reply.kind == ReplyKind::CellSize) {
            t.reply_cell_width = reply.cell_width;
            t.reply_cell_height = reply.cell_height;
            continue;
        }
        if (reply.kind == ReplyKind::GraphicsSize) {
            t.reply_image_width = reply.image_width;
            t.reply_image_height = reply.image_height;
            continue;
        }
        t.sixel_supported = reply.sixel;
        t.replies_pending = false;
        return ReplyKind::DeviceAttributes;
    }
}

}  // namespace

TerminalReply find_terminal_reply(std::string_view bytes) {
    constexpr char ESC = '\x1b';
    constexpr long PARAM_LIMIT = 100000;  // larger numbers are kept at this
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != ESC) continue;
        std::size_t j = i + 1;
        if (j == n) return {ReplyKind::Partial, i, n};
        if (bytes[j] != '[') continue;
        ++j;
        bool question = false;
        if (j < n && bytes[j] == '?') {
            question = true;
            ++j;
        }
        std::vector<long> params;
        bool in_number = false;
        while (j < n && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            if (bytes[j] == ';') {
                if (!in_number) params.push_back(-1);  // an empty parameter
                in_number = false;
            } else {
                if (!in_number) params.push_back(0);
                in_number = true;
                long& p = params.back();
                p = std::min(PARAM_LIMIT, p * 10 + (bytes[j] - '0'));
            }
            ++j;
        }
        if (j == n) return {ReplyKind::Partial, i, n};
        const char final_byte = bytes[j];
        TerminalReply reply;
        reply.begin = i;
        reply.end = j + 1;
        if (question && final_byte == 'c') {
            reply.kind = ReplyKind::DeviceAttributes;
            reply.sixel = std::find(params.begin(), params.end(), 4L) != params.end();
            return reply;
        }
        if (question && final_byte == 'S') {
            // Only item 2 (the image size) with status 0 says a size.
            reply.kind = ReplyKind::GraphicsSize;
            if (params.size() == 4 && params[0] == 2 && params[1] == 0 && params[2] > 0 && params[3] > 0) {
                reply.image_width = static_cast<int>(params[2]);
                reply.image_height = static_cast<int>(params[3]);
            }
            return reply;
        }
        if (!question && final_byte == 't' && params.size() == 3 && params[0] == 6 && params[1] > 0 &&
            params[2] > 0) {
            reply.kind = ReplyKind::CellSize;
            reply.cell_height = static_cast<int>(params[1]);
            reply.cell_width = static_cast<int>(params[2]);
            return reply;
        }
        // Some other sequence (a key the user pressed): not ours.
    }
    return {};
}

void query_terminal(ConsoleIO& io, TerminalState& t) {
    write_all(io, TERMINAL_QUERIES);
    t.replies_pending = true;
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::milliseconds(REPLY_WAIT_MS);
    while (take_replies(io, t) != ReplyKind::DeviceAttributes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0 || !read_more(io, static_cast<int>(left))) return;
    }
}

void take_late_replies(ConsoleIO& io, TerminalState& t) {
    const bool sixel = t.sixel_supported;
    const int width = t.reply_cell_width;
    const int height = t.reply_cell_height;
    const int image_width = t.reply_image_width;
    const int image_height = t.reply_image_height;
    while (take_replies(io, t) == ReplyKind::Partial && read_more(io, LATE_REPLY_WAIT_MS)) {
    }
    if (t.sixel_supported != sixel || t.reply_cell_width != width || t.reply_cell_height != height ||
        t.reply_image_width != image_width || t.reply_image_height != image_height)
        invalidate_terminal_frame(t);
}

}  // namespace pmfir
