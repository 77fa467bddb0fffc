// A run of A: the file and the variables to keep, a first pass over the
// file and its continuation files (counts, extremes, the distinct values
// while they are few), then passes over the same files without their
// dialogs that count the frequency tables and narrow the ranges holding
// the percentiles, and the screens of each variable.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/chooser.h"
#include "data/raw.h"
#include "data/rawfile.h"
#include "data/retention.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/report.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/freqdist/freqdist.h"
#include "modules/freqdist/order.h"
#include "modules/freqdist/perthread.h"
#include "modules/freqdist/reread.h"

namespace {

// A piece of a pass: the code in force, and the tally of the thread that
// parses it (set when it starts).
template <class T>
struct piece_acc {
    double missing = 0.0;
    T* tally = nullptr;
};

// ---- the first pass

// Of each variable: its counts and distinct values, and its bins by order key.
struct firsttally {
    std::vector<firstsums> sums;
    std::vector<keyhist> keys;
    explicit firsttally(int k)
        : sums(static_cast<size_t>(k)),
          // A thread's bins within about 2 MiB, as long as each variable
          // may have two powers of two.
          keys(static_cast<size_t>(k), keyhist(k <= 64 ? 128 / k : 0)) {}
};

struct first_state {
    int k = 0;
    double missing = 0.0;
    perthread<firsttally> threads;
    firsttally serial;  // the cases that do not go through the pieces
    std::vector<fd_file> files;
    std::vector<std::vector<double>> held;  // values of files that cannot be read twice
    std::vector<char> overflow;
    explicit first_state(int nvars)
        : k(nvars),
          threads([nvars] { return std::make_unique<firsttally>(nvars); }),
          serial(nvars),
          held(static_cast<size_t>(nvars)),
          overflow(static_cast<size_t>(nvars), 0) {}
};

void first_add(firsttally& t, const double* values, double missing) {
    for (size_t j = 0; j < t.sums.size(); ++j) {
        const double x = values[j];
        if (x == missing || std::isnan(x)) {
            ++t.sums[j].missing;
        } else {
            t.sums[j].add(x);
            t.keys[j].add(x);
        }
    }
}

void* first_make(void*, rawpass* p) {
    auto* a = new (std::nothrow) piece_acc<firsttally>;
    if (a) a->missing = pass_missing(p);
    return a;
}
void first_begin(void* ctx, void* acc) {
    static_cast<piece_acc<firsttally>*>(acc)->tally =
        static_cast<first_state*>(ctx)->threads.mine();
}
void first_piece_add(void* acc, const double* values) {
    auto* a = static_cast<piece_acc<firsttally>*>(acc);
    first_add(*a->tally, values, a->missing);
}
int first_fold(void*, rawpass*, void*) { return 0; }
void first_drop(void* acc) { delete static_cast<piece_acc<firsttally>*>(acc); }

void first_onfile(rawpass* p, const rawhead&) {
    auto* st = static_cast<first_state*>(p->ctx);
    st->missing = pass_missing(p);
    note_file(&st->files, p);
    onemoment("Your data records are being read.");
}

void first_oncase(rawpass* p, const double* values) {
    auto* st = static_cast<first_state*>(p->ctx);
    first_add(st->serial, values, st->missing);
    if (p->regular) return;
    // Data that cannot be read again are held for the later passes.
    for (int j = 0; j < st->k; ++j) {
        const double x = values[j];
        if (x == st->missing || std::isnan(x) || st->overflow[static_cast<size_t>(j)]) continue;
        std::vector<double>& h = st->held[static_cast<size_t>(j)];
        if (static_cast<int64_t>(h.size()) >= held_max) {
            st->overflow[static_cast<size_t>(j)] = 1;
            std::vector<double>().swap(h);
            continue;
        }
        try {
            h.push_back(x);
        } catch (const std::bad_alloc&) {
            st->overflow[static_cast<size_t>(j)] = 1;
            std::vector<double>().swap(h);
        }
    }
}

void first_onend(rawpass* p, const rawhead&, int64_t cases) {
    note_cases(&static_cast<first_state*>(p->ctx)->files, cases);
}

// ---- the later passes

struct later_state {
    const orderfinder* finder;
    const std::vector<int>* slot;  // the finder's variable of each retained one, or -1
    double missing = 0.0;
    perthread<ordertally> threads;
    ordertally serial;
    later_state(const orderfinder* f, const std::vector<int>* s)
        : finder(f),
          slot(s),
          threads([f] { return std::make_unique<ordertally>(f->tally()); }),
          serial(f->tally()) {}
};

void later_add(const later_state& st, ordertally& t, const double* values, double missing) {
    st.finder->add_case(t, st.slot->data(), values, static_cast<int>(st.slot->size()), missing);
}

struct later_piece {
    const later_state* st;
    double missing;
    ordertally* tally;
};

void* later_make(void* ctx, rawpass* p) {
    return new (std::nothrow) later_piece{static_cast<later_state*>(ctx), pass_missing(p), nullptr};
}
void later_begin(void* ctx, void* acc) {
    static_cast<later_piece*>(acc)->tally = static_cast<later_state*>(ctx)->threads.mine();
}
void later_piece_add(void* acc, const double* values) {
    auto* a = static_cast<later_piece*>(acc);
    later_add(*a->st, *a->tally, values, a->missing);
}
int later_fold(void*, rawpass*, void*) { return 0; }
void later_drop(void* acc) { delete static_cast<later_piece*>(acc); }

void later_onfile(rawpass* p, const rawhead&) {
    static_cast<later_state*>(p->ctx)->missing = pass_missing(p);
}
void later_oncase(rawpass* p, const double* values) {
    auto* st = static_cast<later_state*>(p->ctx);
    later_add(*st, st->serial, values, st->missing);
}

void none_retained() {
    static const char* const lines[] = {"", " No variable has been retained, ",
                                        " so there is nothing to compute.", ""};
    askwindow(lines, {.attr = 0x4F});
}

// The percentiles of V from the value of each rank.
template <class F>
void set_percentiles(fd_var* v, F rank) {
    pct_values(v->first.n, rank, v->pct);
    v->pct_ok = true;
}

// The passes after the first, for the variables that need them. Returns 0,
// or -1 when the run ends (after its screen).
int later_passes(std::vector<fd_var>& vars, first_state& first,
                 const std::vector<std::unique_ptr<firsttally>>& tallies, rawpass& p0) {
    orderfinder finder;
    std::vector<int> slot(vars.size(), -1);
    for (size_t j = 0; j < vars.size(); ++j) {
        fd_var& v = vars[j];
        if (v.first.n == 0 || v.first.few() || v.overflow) continue;
        v.cls = choose_classes(v.first.min, v.first.max);
        // The bins of the first pass, when it could count them, already
        // hold the ranks in ranges narrow enough for the next pass.
        std::vector<std::vector<uint64_t>> keys;
        bool spread = false;
        first.serial.keys[j].add_to(&keys, &spread);
        for (const auto& t : tallies) t->keys[j].add_to(&keys, &spread);
        std::vector<int64_t> ranks;
        for (int64_t r : pct_ranks(v.first.n))
            if (r > 0 && r < v.first.n - 1) ranks.push_back(r);
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        if (spread)
            slot[j] = finder.add_variable(v.first.n, v.first.min, v.first.max, ranks, &v.cls);
        else
            slot[j] = finder.add_variable(v.first.n, v.first.min, v.first.max, ranks, &v.cls,
                                          keyhist::seeds(keys, ranks, v.first.min, v.first.max));
    }
    while (finder.plan()) {
        later_state st(&finder, &slot);
        rawpass p;
        p.retain_map = p0.retain_map;
        p.nretained = p0.nretained;
        p.nvars = p0.nvars;
        p.ctx = &st;
        p.onfile = later_onfile;
        p.oncase = later_oncase;
        rawsplit split;
        split.ctx = &st;
        split.make = later_make;
        split.add = later_piece_add;
        split.fold = later_fold;
        split.drop = later_drop;
        split.begin = later_begin;
        split.accbytes = sizeof(later_piece);
        p.split = &split;
        char message[64];
        std::snprintf(message, sizeof message, "Your data records are being read again (pass %d).",
                      finder.passes() + 1);
        if (reread(&p, first.files, message) != 0) return -1;
        // The values held from files that cannot be read twice.
        for (size_t j = 0; j < vars.size(); ++j) {
            if (slot[j] < 0) continue;
            for (double x : first.held[j]) finder.add(st.serial, slot[j], x);
        }
        for (auto& t : st.threads.take()) orderfinder::merge(st.serial, *t);
        if (!finder.finish(st.serial)) {
            changed_window();
            return -1;
        }
    }
    for (size_t j = 0; j < vars.size(); ++j) {
        if (slot[j] < 0) continue;
        fd_var& v = vars[j];
        const int s = slot[j];
        set_percentiles(&v, [&](int64_t r) { return finder.order(s, r); });
        v.table_ok = true;
        v.counts = finder.class_counts(s);
    }
    return 0;
}

// Says that the percentiles of V cannot be shown.
void overflow_window(const fd_var& v) {
    char first[64];
    std::snprintf(first, sizeof first, " The variable %s has more than ", v.name);
    char second[64];
    std::snprintf(second, sizeof second, " %lld values from data that cannot be read ",
                  static_cast<long long>(held_max));
    const char* const lines[] = {"", first, second, " twice, so its percentiles are not shown. ",
                                 ""};
    askwindow(lines);
}

void run() {
    static char filename[56];
    static char names[raw_max_vars][raw_name_len + 1];
    if (open_raw_file(filename) == -1) return;
    rawhead rh;
    if (read_names(filename, &rh, names) == -1) return;
    const int nvars = static_cast<int>(rh.nvars);
    std::vector<int> numbers;
    auto keep = [](void* ctx, int j) {
        static_cast<std::vector<int>*>(ctx)->push_back(j);
        return true;
    };
    if (retain_each(nvars, names, keep, &numbers) == -1) return;
    if (numbers.empty()) {
        none_retained();
        return;
    }
    int16_t map[raw_max_vars];
    for (auto& m : map) m = -1;
    const int k = static_cast<int>(numbers.size());
    std::vector<fd_var> vars(numbers.size());
    for (int i = 0; i < k; ++i) {
        map[numbers[static_cast<size_t>(i)] - 1] = static_cast<int16_t>(i);
        fd_var& v = vars[static_cast<size_t>(i)];
        v.number = numbers[static_cast<size_t>(i)];
        std::snprintf(v.name, sizeof v.name, "%s", names[v.number - 1]);
    }

    first_state first(k);
    rawpass p;
    p.filename = filename;
    p.retain_map = map;
    p.nretained = k;
    p.nvars = nvars;
    p.counter = {{" Processing ", " Record #", "", "", ""}, 3, 0x1F, 17, 20};
    p.ctx = &first;
    p.onfile = first_onfile;
    p.oncase = first_oncase;
    p.onend = first_onend;
    rawsplit split;
    split.ctx = &first;
    split.make = first_make;
    split.add = first_piece_add;
    split.fold = first_fold;
    split.drop = first_drop;
    split.begin = first_begin;
    split.accbytes = sizeof(piece_acc<firsttally>);
    p.split = &split;
    if (read_raw_cases(&p) != 0) return;
    std::vector<std::unique_ptr<firsttally>> tallies = first.threads.take();
    for (auto& t : tallies)
        for (int j = 0; j < k; ++j)
            first.serial.sums[static_cast<size_t>(j)].merge(t->sums[static_cast<size_t>(j)]);
    for (int j = 0; j < k; ++j) {
        fd_var& v = vars[static_cast<size_t>(j)];
        v.first = first.serial.sums[static_cast<size_t>(j)];
        v.first.sort();
        v.overflow = first.overflow[static_cast<size_t>(j)] != 0;
        if (v.first.n > 0 && v.first.few())
            set_percentiles(&v, [&](int64_t r) { return v.first.rank(r); });
    }
    if (later_passes(vars, first, tallies, p) != 0) return;
    tallies.clear();
    for (auto& h : first.held) std::vector<double>().swap(h);  // no longer needed

    outputdisk();
    onemoment("");
    openreport_quiet();
    std::fputs("\n\nFREQUENCY DISTRIBUTION\n\n", report);
    for (const fd_var& v : vars) {
        if (v.overflow && !v.first.few()) overflow_window(v);
        if (freqdist_show(v, report) == -1) break;
    }
    onemoment("");
    // A write that failed on the way must not pass for a complete report.
    if (std::ferror(report)) {
        closereport(true);
        fatal("Can't close the PRINTER.WRK file", 1);
    }
    closereport();
}

}  // namespace

void freqdist_run() { run(); }
