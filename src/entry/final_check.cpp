#include "entry/final_check.h"

#include <string>
#include <string_view>
#include <vector>

#include "entry/layout.h"

namespace pmfir {

Outcome final_spec_check(Session& session) {
    const std::vector<SpecProblem> problems = final_check_problems(session.spec);
    if (problems.empty()) return Outcome::Done;
    // The messages share one open line; the restarted entry continues or
    // ends it with its first output. A rule's problems come together, and
    // its message is shown once.
    std::string_view shown;
    for (const SpecProblem& problem : problems) {
        if (problem.message == shown) continue;
        print_prompt(session.console, std::string(problem.message) + "\\");
        shown = problem.message;
    }
    return Outcome::CheckFailed;
}

}  // namespace pmfir
