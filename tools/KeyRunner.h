#pragma once
// Presses keys on a KeyTarget one after another and prints what it shows.

#include <iosfwd>
#include <span>

#include "tools/KeyTarget.h"

namespace tools {

struct RunOptions {
    bool trace = false;
    // Closing mode: trace lines also say whether the window is "shown" or "hidden".
    bool showWindowState = false;
};

// One line per key: the shown text, or with trace the shown text, Display,
// PendingOperator, PointEntered and Accumulator (12 hexadecimal digits, byte 0
// first), tab-separated.  A key whose operation raised an error is followed
// by "error: " and the text of its error box, and the run goes on.
void RunKeys(KeyTarget& target, std::span<const calc::Key> keys, const RunOptions& options, std::ostream& out);
// The same for one key, for a caller that reads the keys as it goes.
void RunKey(KeyTarget& target, calc::Key key, const RunOptions& options, std::ostream& out);

}  // namespace tools
