// Random integers, sampled with or without replacement (option C).
#include "modules/toolbox/toolbox.h"

namespace {

void without_replacement() {}
void with_replacement() {}

}  // namespace

void random_integers() {
    static const char* const lines[] = {"", " A  Sample Without Replacement ",
                                        " B  Sample With Replacement", ""};
    static const utility_option options[] = {{'a', without_replacement}, {'b', with_replacement}};
    static const char* const help[3] = {" Detailed instructions for use of this INTEGERS ",
                                        " facilty are contained in the User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 4, " RANDOM INTEGERS ", 15, options, 2, help);
}
