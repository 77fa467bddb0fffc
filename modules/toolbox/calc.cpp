// The RPN screen calculator (option A).
#include "modules/toolbox/toolbox.h"

void calculator() {}
