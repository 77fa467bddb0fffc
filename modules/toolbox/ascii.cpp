// The ASCII table, viewed (option F) and written (option G).
#include "modules/toolbox/toolbox.h"

void view_ascii() {}
void print_ascii() {}
