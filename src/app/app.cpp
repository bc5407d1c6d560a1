#include "app/app.h"

namespace pmfir {

Stage start_up(Session&) { return Stage::Exit; }
Stage run(Session&, Stage) { return Stage::Exit; }
int main_loop(Session& session) {
    Stage stage = start_up(session);
    while (stage != Stage::Exit) stage = run(session, stage);
    return session.exit_status;
}

}  // namespace pmfir
