/*
 * Keeps at most the first ten characters; a shorter text is stored whole.
 */
#include "numbers/DisplayText.h"

namespace numbers {

void DisplayText::Assign(std::string_view text) { text_.assign(text.substr(0, kCapacity)); }

}  // namespace numbers
