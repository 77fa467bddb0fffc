// A stand-in for the residual step while it is written: no residuals.
#include "modules/linfit/linfit.h"

int residual_analysis(const linfit_state&) { return 0; }

void residual_help() {}
