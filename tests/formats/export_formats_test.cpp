// The export formats read back with readers of their own (strtof, the JSON
// library, the lines of a COE file) and compared exactly with the file's
// numbers and the design record pmfir's reader makes of it.
#include "formats/export_formats.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/quantize.h"
#include "support/coefficient_file_checks.h"
#include "support/designs.h"
#include "support/export_reading.h"

namespace pmfir::test {
namespace {

using exporter::ExportFormat;

class ExportedFile : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        contents = read_file(data_path(GetParam()));
        numbers = file_numbers(contents);
        record = design_record(contents);
        taps = expected_taps(numbers);
        // The line-by-line reading and pmfir's reader agree on the file.
        ASSERT_EQ(numbers.n, record.spec.length);
        for (int i = 1; i <= numbers.n; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            ASSERT_EQ(numbers.coefficients[k], record.result.coefficients[static_cast<std::size_t>(i)]);
            ASSERT_EQ(numbers.unquantized[k], record.result.unquantized_coefficients[static_cast<std::size_t>(i)]);
            ASSERT_EQ(numbers.codes[k], record.result.quantized_values[static_cast<std::size_t>(i)]);
        }
    }
    std::string contents;
    FileNumbers numbers;
    DesignRecord record;
    std::vector<float> taps;
};

TEST_P(ExportedFile, TextHoldsOneTapALineThatGivesTheSingleBack) {
    const std::vector<std::string> lines = ended_lines(exported(contents, ExportFormat::Text));
    ASSERT_EQ(lines.size(), taps.size());
    for (std::size_t k = 0; k < taps.size(); ++k) EXPECT_EQ(read_tap(lines[k]), taps[k]) << "tap " << k + 1;
}

TEST_P(ExportedFile, CsvHoldsAHeaderThenIndexTapAndCodeOfAQuantizedDesign) {
    const std::vector<std::string> lines = ended_lines(exported(contents, ExportFormat::Csv), "\r\n");
    ASSERT_EQ(lines.size(), taps.size() + 1);
    EXPECT_EQ(lines[0], numbers.quantized() ? "index,tap,code" : "index,tap");
    for (std::size_t k = 0; k < taps.size(); ++k) {
        SCOPED_TRACE(lines[k + 1]);
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t comma; (comma = lines[k + 1].find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(lines[k + 1].substr(start, comma - start));
        fields.push_back(lines[k + 1].substr(start));
        ASSERT_EQ(fields.size(), numbers.quantized() ? 3U : 2U);
        EXPECT_EQ(fields[0], std::to_string(k + 1));
        EXPECT_EQ(read_tap(fields[1]), taps[k]);
        if (numbers.quantized()) {
            EXPECT_EQ(fields[2], std::to_string(numbers.codes[k]));
        }
    }
}

// The specification, the design and the taps as the record holds them; the
// JSON numbers are doubles that convert back to the record's singles.
TEST_P(ExportedFile, JsonHoldsTheRecordExactly) {
    const nlohmann::json j = nlohmann::json::parse(exported(contents, ExportFormat::Json));
    const FilterSpec& spec = record.spec;
    const DesignResult& result = record.result;
    // Every real reads back, in double precision, as exactly the single the
    // record holds (widened), not merely as a double nearest to it.
    const auto single = [](const nlohmann::json& v) {
        const double d = v.get<double>();
        EXPECT_EQ(static_cast<double>(static_cast<float>(d)), d) << v;
        return static_cast<float>(d);
    };
    const char* types[] = {"lowpass",   "highpass",       "bandpass",           "bandstop",
                           "multiband", "differentiator", "hilbert_transformer"};

    const nlohmann::json& s = j.at("specification");
    EXPECT_EQ(s.at("type"), types[spec.type - 1]);
    EXPECT_EQ(single(s.at("sampling_khz")), spec.sampling_khz);
    EXPECT_EQ(single(s.at("nyquist_khz")), spec.nyquist_khz);
    EXPECT_EQ(s.at("grid_density"), spec.grid_density);
    ASSERT_EQ(s.at("bands").size(), static_cast<std::size_t>(spec.band_count));
    const char* value_name = spec.type == DIFFERENTIATOR ? "slope" : "gain";
    for (std::size_t b = 1; b <= s.at("bands").size(); ++b) {
        const nlohmann::json& band = s.at("bands")[b - 1];
        EXPECT_EQ(band.size(), 4U);
        EXPECT_EQ(single(band.at("lower_edge_khz")), spec.edges[2 * b - 1]);
        EXPECT_EQ(single(band.at("upper_edge_khz")), spec.edges[2 * b]);
        EXPECT_EQ(single(band.at(value_name)), spec.values[b]);
        EXPECT_EQ(single(band.at("ripple")), spec.ripples[b]);
    }

    const nlohmann::json& d = j.at("design");
    EXPECT_EQ(d.at("length"), spec.length);
    EXPECT_EQ(d.at("symmetry"), result.antisymmetric == 1 ? "antisymmetric" : "symmetric");
    EXPECT_EQ(single(d.at("deviation")), result.deviation);
    EXPECT_EQ(d.at("warning"), result.warning == 1);
    EXPECT_EQ(d.at("band_deviations").size(), static_cast<std::size_t>(spec.band_count));

    ASSERT_EQ(j.at("unquantized_taps").size(), taps.size());
    ASSERT_EQ(j.at("taps").size(), taps.size());
    for (std::size_t k = 0; k < taps.size(); ++k) {
        EXPECT_EQ(single(j.at("unquantized_taps")[k]), numbers.unquantized[k]) << k;
        EXPECT_EQ(single(j.at("taps")[k]), taps[k]) << k;
    }

    const nlohmann::json& q = j.at("quantization");
    if (!numbers.quantized()) {
        EXPECT_TRUE(q.is_null());
        return;
    }
    EXPECT_EQ(q.at("bits"), numbers.bits);
    EXPECT_EQ(q.at("exponent"), numbers.exponent);
    EXPECT_EQ(q.at("scale").get<double>(), std::ldexp(1.0, static_cast<int>(1 - numbers.bits - numbers.exponent)));
    EXPECT_EQ(q.at("codes").get<std::vector<long>>(), numbers.codes);
}

TEST_P(ExportedFile, CoeHoldsTheCodesOfAQuantizedDesignOnly) {
    const exporter::LoadOutcome loaded = exporter::load_export_design(contents);
    ASSERT_TRUE(loaded.ok);
    std::string text;
    std::string problem;
    const bool ok = exporter::export_design(loaded.design, ExportFormat::Coe, "fir", text, problem);
    if (!numbers.quantized()) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(problem, "THE DESIGN IS NOT QUANTIZED: A COE FILE HOLDS INTEGER CODES (QUANTIZE IT IN PMFIR FIRST)");
        return;
    }
    ASSERT_TRUE(ok) << problem;
    // Comment lines start with a semicolon; then the two keys, the codes
    // separated by commas and the last one ended by a semicolon.
    std::vector<std::string> lines = ended_lines(text);
    while (!lines.empty() && lines.front().starts_with(";")) lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), numbers.codes.size() + 2);
    EXPECT_EQ(lines[0], "radix=10;");
    EXPECT_EQ(lines[1], "coefdata=");
    for (std::size_t k = 0; k < numbers.codes.size(); ++k) {
        const char end = k + 1 < numbers.codes.size() ? ',' : ';';
        EXPECT_EQ(lines[k + 2], std::to_string(numbers.codes[k]) + end);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, ExportedFile, ::testing::ValuesIn(export_files()), export_file_name);

// The 8-bit quantized reference design: in every format the codes times the
// scale are the taps, and those taps are what the file's quantized
// coefficients, seven significant digits, stand for.
TEST(ExportedQuantizedReference, CodesTimesTheScaleGiveTheQuantizedTapsInEveryFormat) {
    const std::string contents = read_file(data_path("e2e/file_road_KESTA.FLT"));
    const FileNumbers f = file_numbers(contents);
    ASSERT_EQ(f.n, 44);
    ASSERT_EQ(f.bits, 8);
    const double scale = std::ldexp(1.0, static_cast<int>(1 - f.bits - f.exponent));
    ASSERT_EQ(scale, 1.0 / 256);
    const std::size_t n = f.codes.size();

    const std::vector<std::string> txt = ended_lines(exported(contents, ExportFormat::Text));
    const std::vector<std::string> csv = ended_lines(exported(contents, ExportFormat::Csv), "\r\n");
    const nlohmann::json json = nlohmann::json::parse(exported(contents, ExportFormat::Json));
    const double json_scale = json.at("quantization").at("scale").get<double>();
    std::vector<std::string> coe = ended_lines(exported(contents, ExportFormat::Coe));
    ASSERT_EQ(txt.size(), n);
    ASSERT_EQ(csv.size(), n + 1);
    ASSERT_EQ(coe.size(), n + 3);  // a comment line, radix and coefdata
    EXPECT_EQ(json_scale, scale);
    for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(k + 1);
        const long code = f.codes[k];
        const auto tap = static_cast<float>(static_cast<double>(code) * scale);
        expect_read_as_written(f.coefficients[k], tap);
        EXPECT_EQ(read_tap(txt[k]), tap);
        const std::string& row = csv[k + 1];
        EXPECT_EQ(read_tap(row.substr(row.find(',') + 1, row.rfind(',') - row.find(',') - 1)), tap);
        EXPECT_EQ(std::stol(row.substr(row.rfind(',') + 1)), code);
        EXPECT_EQ(json.at("quantization").at("codes")[k].get<double>() * json_scale,
                  json.at("taps")[k].get<double>());
        EXPECT_EQ(json.at("taps")[k].get<double>(), static_cast<double>(code) * scale);
        EXPECT_EQ(std::stol(coe[k + 3]), code);
    }
}

// The measured band deviations against independent figures: the reference
// design of the Hilbert transformer, and the ripples pmfir reports for the
// quantized lowpass (0.0234, and -36.3403 dB in the stopband).
TEST(ExportedBandDeviations, AgreeWithTheReportsAndTheReferenceDesign) {
    const nlohmann::json hilbert =
        nlohmann::json::parse(exported(read_file(data_path("export/hilbert_31.flt")), ExportFormat::Json));
    const ReferenceDesign ref = load_reference("hilbert_31");
    ASSERT_EQ(hilbert.at("design").at("band_deviations").size(), 1U);
    EXPECT_NEAR(hilbert.at("design").at("band_deviations")[0].get<double>(), ref.band_deviation.at(0),
                0.01 * ref.band_deviation.at(0));

    const nlohmann::json lowpass =
        nlohmann::json::parse(exported(read_file(data_path("e2e/file_road_KESTA.FLT")), ExportFormat::Json));
    const nlohmann::json& bands = lowpass.at("design").at("band_deviations");
    ASSERT_EQ(bands.size(), 2U);
    EXPECT_NEAR(bands[0].get<double>(), 0.0234, 0.00005);
    EXPECT_NEAR(20.0 * std::log10(bands[1].get<double>()), -36.3403, 0.00005);
}

// A design in memory goes to the exports with its taps as they are: the
// engine's singles unquantized, codes times 2^(1 - bits - K) quantized.
TEST(DesignForExport, TakesTheTapsOfADesignInMemoryAsTheyAre) {
    FilterSpec spec = make_spec(LOWPASS, 8.0f, {0.0f, 1.0f, 1.5f, 4.0f}, {1.0f, 0.0f}, {0.01f, 0.001f}, 35);
    DesignResult result;
    double pi = 0;
    take_design(design_filter(spec), spec, result, pi);
    const exporter::LoadOutcome plain = exporter::design_for_export(spec, result);
    ASSERT_TRUE(plain.ok) << plain.problem;
    EXPECT_FALSE(plain.design.quantized);
    for (int i = 1; i <= 35; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(plain.design.taps[k], result.coefficients[k]) << i;
        EXPECT_EQ(std::strtod(exporter::tap_text(plain.design.taps[k]).c_str(), nullptr),
                  static_cast<double>(result.coefficients[k])) << i;
    }

    apply_quantization(result, 35, 12);
    const exporter::LoadOutcome quantized = exporter::design_for_export(spec, result);
    ASSERT_TRUE(quantized.ok) << quantized.problem;
    EXPECT_TRUE(quantized.design.quantized);
    const int exponent = 1 - 12 - result.quantization_exponent;
    EXPECT_EQ(quantized.design.scale_exponent, exponent);
    for (int i = 1; i <= 35; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(static_cast<double>(quantized.design.taps[k]), std::ldexp(result.quantized_values[k], exponent)) << i;
    }
}

// Reals as text. The expected texts are Python's repr of the single widened
// to double (its own shortest-decimal search, independent of ours), where
// repr writes the same form: 0.1588... is one of the singles the JSON
// library's writer gives a digit more, 551.79... one where two shortest
// decimals are equally near (the even one is taken).
TEST(RealText, TheShortestDecimalThatReadsBackAsTheSingle) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},
        {0x1p-12f, "0.000244140625"},
        {1.0f, "1.0"},
        {-2.0f, "-2.0"},
        {100.0f, "100.0"},
        {0.1f, "0.10000000149011612"},
        {0.01f, "0.009999999776482582"},
        {1e-5f, "9.999999747378752e-06"},
        {0x1.4547e4p-3f, "0.1588285267353058"},
        {0x1.13e612p+9f, "551.7974243164062"},
        {-0x1.1bd904p+7f, "-141.92385864257812"},
        {123456792.0f, "123456792.0"},
        {0x1p60f, "1.152921504606847e+18"},
        {FLT_MAX, "3.4028234663852886e+38"},
        {0x1p-149f, "1.401298464324817e-45"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(exporter::tap_text(value), text) << value;
}

// Over singles of every magnitude: the text reads back (strtod) as the
// single exactly, and no decimal of one digit fewer does (the nearest ones
// by the C library's correctly rounded printf).
TEST(RealText, ReadsBackExactlyAndNoShorterDecimalDoes) {
    std::mt19937 random(2027);
    for (int k = 0; k < 200000; ++k) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        const std::string text = exporter::tap_text(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), static_cast<double>(value)) << text;
        // The significant digits of the text.
        const std::string mantissa = text.substr(0, text.find('e'));
        std::string digits;
        for (char c : mantissa)
            if (c >= '0' && c <= '9') digits.push_back(c);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        if (digits.size() <= 1) continue;
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2,
                      static_cast<double>(value));
        EXPECT_NE(std::strtod(shorter, nullptr), static_cast<double>(value)) << text << " " << shorter;
    }
}

// The JSON holds the digits of tap_text, also for the singles whose shortest
// decimal the JSON library's own writer would give otherwise (one digit more,
// or the other of two equally near).
TEST(RealText, TheJsonHoldsTheSameDigits) {
    FilterSpec spec;
    DesignResult result;
    test::lowpass_4_quantized(spec, result);
    result.is_quantized = 0;
    const float taps[] = {0x1.4547e4p-3f, 0x1.13e612p+9f, -0x1.1bd904p+7f, 0.1f};
    for (int i = 1; i <= 4; ++i) result.coefficients[static_cast<std::size_t>(i)] = taps[i - 1];
    const exporter::LoadOutcome loaded = exporter::design_for_export(spec, result);
    ASSERT_TRUE(loaded.ok) << loaded.problem;
    std::string json;
    std::string problem;
    ASSERT_TRUE(exporter::export_design(loaded.design, ExportFormat::Json, "fir", json, problem));
    // The "taps" array as written, one number a line.
    std::size_t at = json.find("\n  \"taps\": [\n");
    ASSERT_NE(at, std::string::npos);
    at = json.find('\n', at + 1) + 1;
    for (float tap : taps) {
        const std::size_t end = json.find('\n', at);
        std::string number = json.substr(at, end - at);
        number.erase(0, number.find_first_not_of(' '));
        if (number.back() == ',') number.pop_back();
        EXPECT_EQ(number, exporter::tap_text(tap));
        at = end + 1;
    }
}

TEST(ExportNames, CIdentifiersAndTheDefaultNameOfAFile) {
    for (const char* good : {"kesta", "Lowpass_44", "f1", "a_b_c"}) EXPECT_TRUE(exporter::c_identifier(good)) << good;
    for (const char* bad : {"", "1abc", "_x", "a__b", "a-b", "a b", "é"}) EXPECT_FALSE(exporter::c_identifier(bad)) << bad;
    const std::pair<const char*, const char*> files[] = {
        {"KESTA.FLT", "kesta"},        {"dir.v2/My Filter.FLT", "my_filter"}, {"44TAPS.FLT", "fir_44taps"},
        {".FLT", "flt"},               {"a--b..c.FLT", "a_b_c"},              {"noext", "noext"},
        {"_x_.FLT", "x"},              {"___.FLT", "fir"},                    {"9.FLT", "fir_9"},
    };
    for (const auto& [path, name] : files) {
        EXPECT_EQ(exporter::c_name_for_file(path), name) << path;
        EXPECT_TRUE(exporter::c_identifier(exporter::c_name_for_file(path))) << path;
    }
}

}  // namespace
}  // namespace pmfir::test
