// Random normal variables written as a raw data file (option D).
#include "modules/toolbox/toolbox.h"

namespace {

void new_sample() {}
void add_cases() {}

}  // namespace

void normal_variables() {
    static const char* const lines[] = {" A  Start a new random sample  ", " B  Add cases to a sample"};
    static const utility_option options[] = {{'a', new_sample}, {'b', add_cases}};
    static const char* const help[3] = {" Detailed instructions for use of  this  NORMDEV ",
                                        " facilty are contained in the User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 2, " RANDOM NORMAL VARIABLES ", 12, options, 2, help);
}
