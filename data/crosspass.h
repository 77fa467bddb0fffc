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

// LINFIT's double-double sums (listwise) in pieces. Once the first piece
// of the file has been handed on, every piece starts from the shifts and
// scales the total has then, so that handing a piece on is, as a rule, a
// plain addition of its sums (moving sums between shifts costs some forty
// double-double operations a pair, on the one thread that hands pieces on).
struct crossdd_pass {
    crossdd total;          // started by the caller, with its variables
    crossdd start;          // the shifts and scales a piece starts from
    bool settled = false;   // start holds them
};

// The piece hooks for PASS (its total started, settled false). The hooks
// keep PASS.
rawsplit crossdd_split(crossdd_pass* pass);
