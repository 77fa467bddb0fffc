// The data pass in pieces with hooks that keep every value handed on, in
// the order handed on: what the tests and the fuzz target of the pass
// compare with their models. Header only and free of the test framework,
// so that a fuzz target can use it as well.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/pieces.h"
#include "data/raw.h"

// How the pass ended, the cases it counted, and the values handed on.
struct recorded {
    int rc = 0;
    int64_t cases = 0, filecases = 0;
    std::vector<double> values;
};

namespace recordpass {

// The values handed on so far and the values a case: the context of the
// hooks, and each piece's accumulator.
struct values {
    std::vector<double> v;
    int n = 0;
};

inline void* make(void* ctx, rawpass*) { return new values{{}, static_cast<values*>(ctx)->n}; }
inline void add(void* acc, const double* x) {
    auto* a = static_cast<values*>(acc);
    a->v.insert(a->v.end(), x, x + a->n);
}
inline int fold(void* ctx, rawpass*, void* acc) {
    auto* a = static_cast<values*>(acc);
    auto* all = static_cast<values*>(ctx);
    all->v.insert(all->v.end(), a->v.begin(), a->v.end());
    a->v.clear();
    return 0;
}
inline void drop(void* acc) { delete static_cast<values*>(acc); }
inline void oncase(rawpass* p, const double* x) { add(p->ctx, x); }

}  // namespace recordpass

// Reads the data section of the regular file FD from byte OFFSET on, cases
// of N values (1 to raw_max_vars), every value retained, in pieces of the
// size and on the threads the settings give (TARN_PIECE, TARN_THREADS).
inline recorded record_pass(int fd, int64_t offset, int n) {
    recordpass::values all{{}, n};
    int16_t map[raw_max_vars];
    for (int i = 0; i < raw_max_vars; ++i) map[i] = static_cast<int16_t>(i < n ? i : -1);
    rawsplit split;
    split.ctx = &all;
    split.make = recordpass::make;
    split.add = recordpass::add;
    split.fold = recordpass::fold;
    split.drop = recordpass::drop;
    split.accbytes = 64;
    rawpass p;
    p.retain_map = map;
    p.nretained = n;
    p.nvars = n;
    p.counting = false;
    p.ctx = &all;
    p.oncase = recordpass::oncase;
    p.split = &split;
    recorded r;
    r.rc = read_pieces(&p, fd, offset, n, &r.filecases);
    r.cases = p.cases;
    r.values = std::move(all.v);
    return r;
}
