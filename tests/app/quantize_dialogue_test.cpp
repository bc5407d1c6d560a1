// The bit-count dialogue of a quantization: truncation of the typed count,
// the range check, letters, and the quantization it leads to.
#include "app/quantize_dialogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/quantize.h"
#include "platform/io.h"

namespace pmfir {
namespace {

struct QuantizeSession {
    std::unique_ptr<Session> s = std::make_unique<Session>();

    QuantizeSession() {
        s->console.display_type = DISPLAY_COLOUR;
        s->console.io.input = InputKind::Script;
        s->console.io.presentation = PresentationKind::None;
        s->console.io.capture_screens = true;
        set_screen_mode(s->console, TEXT_SCREEN);
        // Three coefficients, the largest 0.44; what stands in the
        // coefficients now (a quantization done before) is not the input.
        s->spec.length = 3;
        s->result.unquantized_coefficients = {0, 0.44f, -0.44f, 0.1f};
        s->result.coefficients = {0, 9.0f, 9.0f, 9.0f};
    }
    Outcome run(std::vector<std::string> input) {
        s->console.io.script = std::move(input);
        s->console.io.script_pos = 0;
        return request_quantization(*s);
    }
    std::vector<std::string> rows(std::size_t screen) const {
        std::vector<std::string> out;
        const std::string& text = s->console.io.captured.at(screen);
        std::size_t pos = 0;
        for (int r = 0; r < SCREEN_ROWS; ++r) {
            const std::size_t end = text.find('\n', pos);
            out.push_back(text.substr(pos, end - pos));
            pos = end + 1;
        }
        return out;
    }
};

const std::string QUESTION = "NUMBER OF BITS FOR QUANTIZATION (4-16) =";

TEST(QuantizeDialogue, BitCountIsTruncatedAndChecked) {
    struct Case {
        const char* name;
        std::vector<std::string> input;
        std::int32_t bits;
        // Rows 1.. of the screen at the last wait.
        std::vector<std::string> last_screen;
    };
    const std::vector<Case> cases = {
        {"4.9 is 4", {"4.9"}, 4, {QUESTION}},
        {"3.9 is 3 and refused, 16.5 is 16",
         {"3.9", "16.5"},
         16,
         {QUESTION + " 3.9", "NUMBER OUT OF RANGE, RE-ENTER", QUESTION}},
        // Not a number: asked again on the next line, the text not repeated,
        // the answer after one blank.
        {"letters", {"abc", "8"}, 8, {QUESTION + " abc", ""}},
        {"outside 4 to 16", {"17", "0", "-5", "1e10", "12"}, 12, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuantizeSession t;
        EXPECT_EQ(t.run(c.input), Outcome::Done);
        EXPECT_EQ(t.s->console.io.script_pos, c.input.size());
        ASSERT_EQ(t.s->console.io.captured.size(), c.input.size());
        const std::vector<std::string> rows = t.rows(c.input.size() - 1);
        for (std::size_t k = 0; k < c.last_screen.size(); ++k) EXPECT_EQ(rows[k + 1], c.last_screen[k]) << "row " << k + 1;

        EXPECT_EQ(t.s->result.is_quantized, 1);
        EXPECT_EQ(t.s->result.quantization_bits, c.bits);
        const Quantization want = quantize_coefficients(t.s->result.unquantized_coefficients, 3, c.bits);
        EXPECT_EQ(t.s->result.quantized_values, want.values);
        EXPECT_EQ(t.s->result.quantization_exponent, want.exponent);
        EXPECT_EQ(t.s->result.unquantized_coefficients[1], 0.44f);

        // Then the cleared screen with the working label.
        const TextScreen& screen = t.s->console.screen.text;
        std::string label;
        for (int col = 0; col < 10; ++col) label.push_back(static_cast<char>(screen.at(PAUSE_ROW, col).ch));
        EXPECT_EQ(label, "  WORKING ");
        EXPECT_EQ(screen.at(PAUSE_ROW, 0).attr, 0xC8);
        EXPECT_EQ(screen.at(1, 0).ch, ' ');
    }
}

TEST(QuantizeDialogue, EightBitsOf044) {
    QuantizeSession t;
    t.run({"8"});
    // K = 1, scale 256: 0.44 becomes 113, standing for 113/256.
    EXPECT_EQ(t.s->result.quantization_exponent, 1);
    EXPECT_EQ(t.s->result.quantized_values[1], 113);
    EXPECT_EQ(t.s->result.quantized_values[2], -113);
    EXPECT_EQ(t.s->result.coefficients[1], 0.44140625f);
    EXPECT_EQ(t.s->result.coefficients[2], -0.44140625f);
}

TEST(QuantizeDialogue, AfterTheWorkingLabelOfADesign) {
    // The working label left its line open on row 23: the fresh line's blank
    // continues it, and the painted line rubs the label out.
    QuantizeSession t;
    show_working(t.s->console);
    t.run({"8"});
    EXPECT_EQ(t.rows(0)[PAUSE_ROW], " " + QUESTION);
    EXPECT_EQ(t.s->result.quantization_bits, 8);
}

TEST(QuantizeDialogue, EndOfInputStops) {
    QuantizeSession t;
    EXPECT_EQ(t.run({"3"}), Outcome::EndOfInput);
    EXPECT_TRUE(t.s->console.end_of_input);
    EXPECT_EQ(t.s->result.is_quantized, 0);
}

}  // namespace
}  // namespace pmfir
