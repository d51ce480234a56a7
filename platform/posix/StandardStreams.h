#pragma once
// Standard input, output and error as the program was started with them.  A
// program started with one of them closed (`prog <&-`, `2>&-`) would hand
// its number to the next file it opens (a font, a cache, the display's
// socket), and then read keys from a font or write messages into the
// display's connection.

namespace platform {

struct ClosedStandardStreams {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Called first in main(): opens each of the three that is closed on
// /dev/null (reading, or writing to nothing), and says which were closed.
ClosedStandardStreams KeepStandardStreamsTaken();

}  // namespace platform
