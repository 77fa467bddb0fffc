// Conversion of whole numbers between bases 2 to 36 (option E).
#include "modules/toolbox/toolbox.h"

void base_conversions() {}
