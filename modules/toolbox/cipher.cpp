// Encryption of text files with a code key (option B).
#include "modules/toolbox/toolbox.h"

namespace {

void encode() {}
void decode() {}
void view() {}

}  // namespace

void encryption() {
    static const char* const lines[] = {" A  Encode a Message File ", " B  Decode a Message File",
                                        " C  View Encrypted File"};
    static const utility_option options[] = {{'a', encode}, {'b', decode}, {'c', view}};
    static const char* const help[3] = {" Detailed instructions for use of the ENCRYPTION ",
                                        " facilty are contained in the  User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 3, " ENCRYPTION ", 15, options, 3, help);
}
