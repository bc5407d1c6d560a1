// What a stage of a subsystem did. The subsystems say what happened; which
// stage comes next is decided in one place, the stage table of the app
// (app/stage_table.h).
#pragma once

namespace pmfir {

enum class Outcome {
    Done,               // the stage did its work
    EndOfInput,         // a read met the end of input; nothing more was done
    EnterAgain,         // the entry is to be made again from its start (all
                        //   gains equal, no transition band at DC)
    Abandoned,          // the restart value was typed, or the filter type
                        //   has no entry
    CheckFailed,        // the specification failed its final check
    SpecsToChange,      // the user wants to change the specification
    QuantizationAsked,  // the design is done and is to be quantized
    CopyAsked,          // a printer copy of the report was asked for
    NoCopy,             // no printer copy (not asked for, or no printer)
    CopyEnded,          // a printer copy of the report was completed
    NothingRead,        // no coefficient file was read
};

}  // namespace pmfir
