// A data pass whose cases all go into one crossprod (RTABLE, LINFIT's
// correlations), run in pieces on every core: each piece sums into a
// crossprod of its own, merged into the total in the file's order.
#pragma once

#include "data/pieces.h"
#include "stats/crossdd.h"
#include "stats/crossprod.h"

// The piece hooks for the total TOTAL (started, with its variables and
// deletion): a case with a value equal to the missing-data code in force of
// the pass is missing as crossprod_add says. The hooks keep TOTAL.
rawsplit crossprod_split(crossprod* total);

// The same for LINFIT's double-double sums (listwise): the hooks for the
// total TOTAL, started with its variables.
rawsplit crossdd_split(crossdd* total);
