/*
 * Gives the tests scratch folders, whole-file reading and writing, and reference designs parsed
 * from the test data folder. PMFIR_TEST_DATA, fixed at compile time, is the root for data_path,
 * load_reference and reference_names. The names the last returns are the ones load_reference
 * takes, since one strips the .txt and the other adds it again. A missing reference throws, while
 * read_file gives an empty string for a file it cannot open.
 */
#include "support/support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace pmfir::test {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "pmfir-test-XXXXXX").string();
    // mkdtemp overwrites the X's of templ in place with the unique name, so path can be set only
    // after it succeeds.
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = templ;
}

TempDir::~TempDir() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string data_path(const std::string& name) { return std::string(PMFIR_TEST_DATA) + "/" + name; }

namespace {

// Reads up to the end of the line or the first word that is not a number.
std::vector<double> numbers(std::istringstream& in) {
    std::vector<double> out;
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

}  // namespace

ReferenceDesign load_reference(const std::string& name) {
    ReferenceDesign d;
    d.name = name;
    std::ifstream in(data_path(name + ".txt"));
    if (!in) throw std::runtime_error("no reference design " + name);
    std::string line;
    bool coefficients = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Once the line "coefficients" is met, each later line that is not blank or a # comment is
        // one number, and std::stod throws if it is not.
        if (coefficients) {
            d.coefficients.push_back(std::stod(line));
            continue;
        }
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "type") words >> d.type;
        else if (key == "sampling_khz") words >> d.sampling_khz;
        else if (key == "band_count") words >> d.band_count;
        else if (key == "edges") d.edges = numbers(words);
        else if (key == "values") d.values = numbers(words);
        else if (key == "ripples") d.ripples = numbers(words);
        else if (key == "length") words >> d.length;
        else if (key == "band_deviation") d.band_deviation = numbers(words);
        else if (key == "coefficients") coefficients = true;
    }
    return d;
}

std::vector<std::string> reference_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PMFIR_TEST_DATA)) {
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    }
    // directory_iterator gives entries in no specified order; sorting makes it the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pmfir::test
