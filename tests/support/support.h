// Small helpers shared by the tests of every floor.
#pragma once

#include <string>
#include <vector>

namespace pmfir::test {

// The parameter file VORL.PAR of the tests' workspaces: not running, the
// package title, printer type 1, colour display, the selection program
// SELECT.EXE and this program PMFIR.EXE.
inline const std::string DEFAULT_PARAMETER_FILE =
    "0\r\nQUENBROOK FILTER DESIGN PACKAGE\r\n1\r\n2\r\nSELECT.EXE\r\nPMFIR.EXE\r\n\r\n\r\n\r\n";

// A scratch folder, removed with everything in it when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);
bool file_exists(const std::string& path);

// A file of the tests' data folder.
std::string data_path(const std::string& name);

// An independent reference design (tests/data/*.txt).
struct ReferenceDesign {
    std::string name;
    int type = 0;
    double sampling_khz = 0;
    int band_count = 0;
    std::vector<double> edges;
    std::vector<double> values;
    std::vector<double> ripples;
    int length = 0;
    std::vector<double> band_deviation;
    std::vector<double> coefficients;
};

ReferenceDesign load_reference(const std::string& name);
std::vector<std::string> reference_names();

}  // namespace pmfir::test
