// A run of ONEVAR: the file, the variables to keep, the data pass over the
// file and its continuation files, then the report. Only the variable list
// grows with the data's width; nothing grows with the number of cases.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "data/chooser.h"
#include "data/raw.h"
#include "data/rawfile.h"
#include "data/retention.h"
#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/onevar/onevar.h"

namespace {

// Cases are kept back in runs of this many and then added variable by
// variable: each variable's sums stay in registers over a run.
constexpr int run_cases = 64;

// What the data pass hooks need.
struct pass_state {
    onevar_list* head;
    double missing;           // the code in force, or NaN, which no value equals
    int width;                // values a case: the retained variables
    int held;                 // cases in the run so far
    std::vector<double> run;  // run_cases cases of width values
    // For a file read in pieces: each retained variable's first value, once
    // the files before or the first piece of this one have given one
    // (anchored), which every later piece takes its deviations from.
    std::vector<double> anchor = {};
    std::vector<char> anchored = {};
    bool settled = false;             // the first piece of the file has been handed on
    std::vector<moments*> vars = {};  // the variables' records, in retained order
};

// Adds the cases held back to the variables' sums.
void flush(pass_state* st) {
    if (st->held == 0) return;
    moments_add_cases(st->vars.data(), st->width, st->run.data(), static_cast<size_t>(st->width),
                      st->held, st->missing, st->head->means != 0);
    st->held = 0;
}

// The sums of one piece of a file read in pieces (data/pieces.h): a moments
// record a retained variable and a run of cases held back, as above. Each
// piece's record is written by another thread: aligned to cache lines of
// their own, two of them never share a line.
//
// A variable that had no value before the second piece of a file has no
// first value to take its deviations from: a later piece keeps its values
// as they are (loose), and they are added one by one when the piece is
// handed on, as the pass case by case adds them. (Deviations from the
// piece's own first value, moved to the file's by the binomial expansion,
// lost digits in the odd powers of values of wide spread.)
struct alignas(64) piece_sums {
    std::vector<moments> m;
    std::vector<double> run;
    std::vector<moments*> sums;             // m's records by retained variable, null where loose
    std::vector<std::vector<double>> kept;  // the values of a loose variable
    int held = 0;
    int width = 0;
    double missing = 0.0;
    bool means = false;
    bool nomem = false;  // a loose variable's values could not all be kept
};

void flush_piece(piece_sums* ps) {
    const size_t width = static_cast<size_t>(ps->width);
    for (size_t k = 0; k < width && !ps->nomem; ++k) {
        if (ps->sums[k]) continue;
        try {
            for (int c = 0; c < ps->held; ++c)
                ps->kept[k].push_back(ps->run[static_cast<size_t>(c) * width + k]);
        } catch (const std::bad_alloc&) {
            ps->nomem = true;  // told when the piece is handed on
        }
    }
    moments_add_cases(ps->sums.data(), ps->width, ps->run.data(), width, ps->held, ps->missing,
                      ps->means);
    ps->held = 0;
}

void* piece_make(void* ctx, rawpass*) {
    auto* st = static_cast<pass_state*>(ctx);
    auto* ps = new (std::nothrow) piece_sums;
    if (!ps) return nullptr;
    ps->width = st->width;
    ps->missing = st->missing;
    ps->means = st->head->means != 0;
    try {
        ps->m.assign(static_cast<size_t>(st->width), moments{});
        ps->kept.resize(static_cast<size_t>(st->width));
        for (moments& m : ps->m) ps->sums.push_back(&m);
        ps->run.assign(static_cast<size_t>(run_cases) * static_cast<size_t>(st->width), 0.0);
    } catch (const std::bad_alloc&) {
        delete ps;
        return nullptr;
    }
    // (The vectors' own blocks are each larger than a line or two, and
    // written far more often at their middle than at their ends.)
    return ps;
}

void piece_add(void* acc, const double* values) {
    auto* ps = static_cast<piece_sums*>(acc);
    std::memcpy(ps->run.data() + static_cast<size_t>(ps->held) * static_cast<size_t>(ps->width),
                values, sizeof(double) * static_cast<size_t>(ps->width));
    if (++ps->held == run_cases) flush_piece(ps);
}

// The piece's cases follow those held back here, which go first.
int piece_fold(void* ctx, rawpass*, void* acc) {
    auto* st = static_cast<pass_state*>(ctx);
    auto* ps = static_cast<piece_sums*>(acc);
    flush(st);
    flush_piece(ps);
    if (ps->nomem) return -1;
    size_t k = 0;
    for (onevar_var* v = st->head->first; v; v = v->next, ++k) {
        if (!ps->sums[k]) {
            std::vector<double>& kept = ps->kept[k];
            for (size_t at = 0; at < kept.size(); at += run_cases) {
                const int count = static_cast<int>(std::min<size_t>(run_cases, kept.size() - at));
                moments_add_run(&v->m, kept.data() + at, 1, count, ps->missing, ps->means);
            }
            kept.clear();
            continue;
        }
        moments_merge(&v->m, ps->m[k]);
        ps->m[k] = moments{};
    }
    return 0;
}

void piece_drop(void* acc) { delete static_cast<piece_sums*>(acc); }

// The first value of every variable that has one so far: before a file
// (those of the files before it) and after its first piece.
void note_anchors(pass_state* st) {
    flush(st);
    // (Both lists have their width from the start of the run.)
    std::fill(st->anchor.begin(), st->anchor.end(), 0.0);
    std::fill(st->anchored.begin(), st->anchored.end(), 0);
    size_t k = 0;
    for (onevar_var* v = st->head->first; v; v = v->next, ++k) {
        if (v->m.n == 0) continue;
        st->anchor[k] = v->m.shift;
        st->anchored[k] = 1;
    }
}

void piece_settle(void* ctx, rawpass*) {
    auto* st = static_cast<pass_state*>(ctx);
    note_anchors(st);
    st->settled = true;
}

// A piece's deviations from those first values: the powers it sums are
// then those of the pass case by case. The first piece of a file gives the
// first values of the variables that have none yet; in a later piece such
// a variable is loose.
void piece_begin(void* ctx, void* acc) {
    const auto* st = static_cast<const pass_state*>(ctx);
    auto* ps = static_cast<piece_sums*>(acc);
    for (size_t k = 0; k < ps->sums.size(); ++k) {
        const bool anchored = k < st->anchored.size() && st->anchored[k];
        ps->sums[k] = !anchored && st->settled ? nullptr : &ps->m[k];
        if (anchored) moments_anchor(&ps->m[k], st->anchor[k]);
    }
}

void nomemory(int64_t count) {
    clearlines();
    setline(1, "          INSUFFICIENT MEMORY          ");
    setline(2, "    You have insufficient memory to");
    clearscreen(0);
    window(2, 0x4F, 9, 23, 4);
    char text[64];
    std::snprintf(text, sizeof text, "    compute more than %" PRId64 " variables.", count);
    putat(0x4F, 12, 24, text);
    statusline(0x4F, 0, 1, 1);
}

// The pass could not run for want of memory for its variables: the window
// above, with one variable fewer than were chosen.
void pass_nomem_window(rawpass* p) {
    const int64_t count = static_cast<pass_state*>(p->ctx)->head->count;
    nomemory(count > 0 ? count - 1 : 0);
}

void none_retained() {
    static const char* const lines[] = {"", " No variable has been retained, ",
                                        " so there is nothing to compute.", ""};
    askwindow(lines, {.attr = 0x4F});
}

// Appends a record for variable NUMBER (from 1) named NAME; false when it
// cannot be allocated.
bool addvar(onevar_list* head, int number, const char* name) {
    onevar_var* v = new (std::nothrow) onevar_var;
    if (!v) return false;
    size_t len = strnlen(name, raw_name_len);
    std::memcpy(v->name, name, len);
    v->name[len] = 0;
    v->number = number;
    if (head->last)
        head->last->next = v;
    else
        head->first = v;
    head->last = v;
    ++head->count;
    return true;
}

// Chooses the variables of the file NAMES (NVARS of them) into HEAD.
// Returns 0, or -1 when the run ends.
int choose(onevar_list* head, const char (*names)[raw_name_len + 1], int nvars) {
    struct chooser {
        onevar_list* head;
        const char (*names)[raw_name_len + 1];
    } c{head, names};
    auto keep = [](void* ctx, int j) {
        auto* c = static_cast<chooser*>(ctx);
        if (addvar(c->head, j, c->names[j - 1])) return true;
        nomemory(c->head->count);
        return false;
    };
    if (retain_each(nvars, names, keep, &c) == -1) return -1;
    if (head->count == 0) {
        none_retained();
        return -1;
    }
    return 0;
}

void onfile(rawpass* p, const rawhead&) {
    auto* st = static_cast<pass_state*>(p->ctx);
    st->head->has_code = p->has_code;
    st->head->missing_code = p->missing_code;
    st->missing = pass_missing(p);
    note_anchors(st);
    st->settled = false;
    onemoment("Your data records are being read.");
}

// A value equal to the code in force is skipped, and so is a NaN: a
// continuation file whose cases are too short for the variable.
void oncase(rawpass* p, const double* values) {
    auto* st = static_cast<pass_state*>(p->ctx);
    std::memcpy(st->run.data() + static_cast<size_t>(st->held) * static_cast<size_t>(st->width),
                values, sizeof(double) * static_cast<size_t>(st->width));
    if (++st->held == run_cases) flush(st);
}

void onend(rawpass* p, const rawhead& head, int64_t cases) {
    // The next file may name another missing-data code.
    flush(static_cast<pass_state*>(p->ctx));
    if (head.cases != 0) return;
    clearlines();
    setline(2, " This file contains a total ");
    clearscreen(0);
    window(2, 0x1F, 4, 8, 4);
    char text[48];
    std::snprintf(text, sizeof text, " %" PRId64 " cases.", cases);
    putat(0x1F, 7, 9, text);
    statusline(0x30, 0, 1, 1);
}

void run(onevar_list* head) {
    char filename[56] = {};
    if (open_raw_file(filename) == -1) return;

    // The names, read before the question so that a file short of names is
    // refused before the user has answered for each of them.
    static char names[raw_max_vars][raw_name_len + 1];
    rawhead rh;
    if (read_names(filename, &rh, names) == -1) return;
    head->has_code = rh.has_code;
    head->missing_code = rh.missing_code;
    const int nvars = static_cast<int>(rh.nvars);
    if (choose(head, names, nvars) == -1) return;

    int16_t map[raw_max_vars];
    for (auto& m : map) m = -1;
    int16_t k = 0;
    for (onevar_var* v = head->first; v; v = v->next) map[v->number - 1] = k++;

    pass_state st{head, std::numeric_limits<double>::quiet_NaN(), k, 0, {}};
    try {
        st.run.assign(static_cast<size_t>(run_cases) * static_cast<size_t>(k), 0.0);
        st.anchor.assign(static_cast<size_t>(k), 0.0);
        st.anchored.assign(static_cast<size_t>(k), 0);
        for (onevar_var* v = head->first; v; v = v->next) st.vars.push_back(&v->m);
    } catch (const std::bad_alloc&) {
        nomemory(head->count > 0 ? head->count - 1 : 0);
        return;
    }
    rawpass p;
    p.filename = filename;
    p.retain_map = map;
    p.nretained = k;
    p.nvars = nvars;
    p.own_length = true;
    p.counter = {{" Processing ", " Record #", "", "", ""}, 3, 0x1F, 17, 20};
    p.ctx = &st;
    p.onfile = onfile;
    p.oncase = oncase;
    p.onend = onend;
    p.onnomem = pass_nomem_window;
    rawsplit split;
    split.ctx = &st;
    split.make = piece_make;
    split.add = piece_add;
    split.fold = piece_fold;
    split.drop = piece_drop;
    split.settle = piece_settle;
    split.begin = piece_begin;
    split.accbytes = sizeof(piece_sums) +
                     static_cast<size_t>(k) * (sizeof(moments) + run_cases * sizeof(double));
    p.split = &split;
    if (read_raw_cases(&p) != 0) return;
    head->has_code = p.has_code;
    head->missing_code = p.missing_code;
    onevarreport(head);
}

}  // namespace

void freeall(onevar_list* head) {
    if (!head) {
        putat(0x07, 8, 4, "Can't free list head that doesn't exist.");
        putat(0x07, 9, 4, "See the freeall() function.");
        statusline(0x4F, 0, 1, 1);
        clearscreen(7);
        endprogram(1);
    }
    onevar_var* v = head->first;
    while (v) {
        onevar_var* next = v->next;
        delete v;
        v = next;
    }
    head->count = 0;
    head->first = head->last = nullptr;
    delete head;
}

void onevar_run(int means) {
    onevar_list* head = new (std::nothrow) onevar_list;
    if (!head) {
        nomemory(0);
        return;
    }
    head->means = means;
    run(head);
    freeall(head);
}
