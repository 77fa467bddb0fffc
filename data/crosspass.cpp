// Piece accumulators of sums and cross-products.
#include "data/crosspass.h"

#include <limits>
#include <new>
#include <type_traits>

#include "data/raw.h"

namespace {

// Sums cases into a private crossprod for each accumulator: make starts it, add takes one case at
// a time, fold merges it into the total, and drop frees it.
struct piecesums {
    crossprod sums;
    double missing;  // the code in force, or NaN, which no value equals
};

// (A record is an aggregate that needs no destructor: its storage holds
// one as soon as it is allocated.)
static_assert(std::is_aggregate_v<piecesums> && std::is_trivially_destructible_v<piecesums>);

// The record's storage as it comes, emptied by crossprod_start alone: a
// listwise record leaves its pairwise sums, six sevenths of it, untouched
// (and never brought into memory), where a record made as an object would
// have had every byte emptied first. A data pass makes a record for each
// of some hundreds of pieces in flight.
void* make(void* ctx, rawpass* p) {
    auto* total = static_cast<crossprod*>(ctx);
    auto* acc = static_cast<piecesums*>(::operator new(sizeof(piecesums), std::nothrow));
    if (!acc) return nullptr;
    crossprod_start(&acc->sums, total->nvars, total->pairwise);
    acc->missing = p->has_code ? p->missing_code : std::numeric_limits<double>::quiet_NaN();
    return acc;
}

void add(void* acc, const double* values) {
    auto* a = static_cast<piecesums*>(acc);
    crossprod_add(&a->sums, values, a->missing);
}

int fold(void* ctx, rawpass*, void* acc) {
    auto* a = static_cast<piecesums*>(acc);
    crossprod_merge(static_cast<crossprod*>(ctx), &a->sums);
    crossprod_start(&a->sums, a->sums.nvars, a->sums.pairwise);
    return 0;
}

void drop(void* acc) { ::operator delete(acc); }

struct piecedd {
    crossdd sums;
    double missing;
};

void* make_dd(void* ctx, rawpass* p) {
    auto* pass = static_cast<crossdd_pass*>(ctx);
    auto* acc = new (std::nothrow) piecedd;
    if (!acc) return nullptr;
    crossdd_start(&acc->sums, pass->total.nvars);
    acc->missing = p->has_code ? p->missing_code : std::numeric_limits<double>::quiet_NaN();
    return acc;
}

void add_dd(void* acc, const double* values) {
    auto* a = static_cast<piecedd*>(acc);
    crossdd_add(&a->sums, values, a->missing);
}

int fold_dd(void* ctx, rawpass*, void* acc) {
    auto* a = static_cast<piecedd*>(acc);
    crossdd_merge(&static_cast<crossdd_pass*>(ctx)->total, &a->sums);
    crossdd_start(&a->sums, a->sums.nvars);
    return 0;
}

void drop_dd(void* acc) { delete static_cast<piecedd*>(acc); }

void settle_dd(void* ctx, rawpass*) {
    auto* pass = static_cast<crossdd_pass*>(ctx);
    crossdd_start(&pass->start, pass->total.nvars);
    crossdd_take_shifts(&pass->start, &pass->total);
    pass->settled = true;
}

void begin_dd(void* ctx, void* acc) {
    auto* pass = static_cast<crossdd_pass*>(ctx);
    if (pass->settled) crossdd_take_shifts(&static_cast<piecedd*>(acc)->sums, &pass->start);
}

}  // namespace

rawsplit crossdd_split(crossdd_pass* pass) {
    rawsplit s;
    s.ctx = pass;
    s.make = make_dd;
    s.add = add_dd;
    s.fold = fold_dd;
    s.drop = drop_dd;
    s.settle = settle_dd;
    s.begin = begin_dd;
    s.accbytes = sizeof(piecedd);
    return s;
}

rawsplit crossprod_split(crossprod* total) {
    rawsplit s;
    s.ctx = total;
    s.make = make;
    s.add = add;
    s.fold = fold;
    s.drop = drop;
    s.accbytes = sizeof(piecesums);
    return s;
}
