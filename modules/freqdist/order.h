// Exact order statistics of data read in passes, in memory bounded
// independently of the number of values. The first pass gives each
// variable its count, extremes and, while they are few, its distinct values
// (firstsums). Each further pass counts the values into bins between the
// extremes of the ranges that hold the wanted order statistics, narrowing
// each range to the bin that holds its ranks, until a range has so few
// values that they can be kept and sorted, or holds one value only. The
// values of a pass go into tallies (ordertally), which can be filled on
// several threads and merged: nothing depends on the order of the values.
// Nothing here draws or reads keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "modules/freqdist/classes.h"

// Doubles in order as unsigned integers: negative values below positive
// ones, each in its order.
inline uint64_t order_key(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return (u >> 63) ? ~u : u | (uint64_t{1} << 63);
}

inline double key_value(uint64_t k) {
    uint64_t u = (k >> 63) ? k & ~(uint64_t{1} << 63) : ~k;
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// A range of a variable's values, from lo to hi (both included), which
// are ranks below to below + count - 1.
struct orderseed {
    double lo = 0.0, hi = 0.0;
    int64_t below = 0, count = 0;
};

// The first pass's counts of a variable's values by the leading 24 bits of
// their order keys (sign, exponent and 12 bits of the fraction: bins a
// 4096th of a power of two wide), kept by blocks of one power of two. A
// variable whose values touch more blocks than it may have, or whose
// count in a bin passes 32 bits, is spread: its ranges are then found by
// the later passes alone.
class keyhist {
public:
    static constexpr int fine_bits = 12;
    static constexpr size_t block = size_t{1} << fine_bits;

    // At most BLOCKS blocks (0: spread from the start).
    explicit keyhist(int blocks = 0) : blocks_(blocks), spread_(blocks <= 0) {}

    void add(double x) {
        if (spread_) return;
        // -0 into the bin of +0: the later passes, which compare values,
        // find both in the range of that bin.
        const uint64_t k = order_key(x == 0.0 ? 0.0 : x);
        const unsigned top = static_cast<unsigned>(k >> 52);
        int s = slot_.empty() ? -1 : slot_[top];
        if (s < 0 && (s = open(top)) < 0) return;
        uint32_t& c =
            counts_[static_cast<size_t>(s) * block + ((k >> (52 - fine_bits)) & (block - 1))];
        if (++c == 0) spread_ = true;
    }

    bool spread() const { return spread_; }

    // The block of each key top, in order, with its counts (added to TOTAL,
    // whose blocks are indexed by the top, 4096 of them).
    void add_to(std::vector<std::vector<uint64_t>>* total, bool* spread) const;

    // The bins of TOTAL (as add_to fills it) that hold each of RANKS
    // (sorted), as ranges within MIN to MAX of the variable's values.
    static std::vector<orderseed> seeds(const std::vector<std::vector<uint64_t>>& total,
                                        const std::vector<int64_t>& ranks, double min, double max);

private:
    int open(unsigned top);

    int blocks_;
    bool spread_;
    std::vector<int16_t> slot_;     // per key top: its block, or -1
    std::vector<unsigned> tops_;    // the top of each block
    std::vector<uint32_t> counts_;  // block by block
};

// Distinct values kept by the first pass: a variable with no more than
// these gets one class per value and its order statistics from their counts.
constexpr int distinct_max = 20;

// What the first pass learns of a variable.
struct firstsums {
    int64_t n = 0;        // values
    int64_t missing = 0;  // cases that miss the variable
    double min = 0.0, max = 0.0;
    int ndistinct = 0;  // distinct values, up to distinct_max; more: distinct_max + 1
    double value[distinct_max] = {};
    int64_t count[distinct_max] = {};
    void add(double x);
    void merge(const firstsums& o);
    bool few() const { return ndistinct <= distinct_max; }
    // Sorts the distinct values (with their counts) into ascending order.
    void sort();
    // The value of rank R (0 to n - 1) of sorted distinct values.
    double rank(int64_t r) const;
};

// A bin of a pass: its values and their extremes.
struct orderbin {
    int64_t count = 0;
    double lo = 0.0, hi = 0.0;  // (an empty bin has lo above hi)
};

// The values of one pass.
struct ordertally {
    std::vector<uint64_t> counts;           // the bins of ranges counted first (counts only)
    std::vector<orderbin> bins;             // the bins of narrower ranges
    std::vector<std::vector<double>> kept;  // the values of each range that keeps them
    std::vector<int64_t> classes;           // values a class of a frequency table
};

class orderfinder {
public:
    // At most BINS bins and KEEP kept values in a pass, over all variables.
    explicit orderfinder(size_t bins = 32768, size_t keep = size_t{1} << 20);

    // A variable of N values from MIN to MAX whose order statistics of the
    // ranks RANKS are wanted and, when TABLE is given, whose values are to
    // be counted into those classes in the next pass. Returns its number.
    int add_variable(int64_t n, double min, double max, const std::vector<int64_t>& ranks,
                     const classes* table);

    // The same with the ranks already known to lie in the ranges SEEDS
    // (as keyhist::seeds gives them), which the next pass narrows.
    int add_variable(int64_t n, double min, double max, const std::vector<int64_t>& ranks,
                     const classes* table, const std::vector<orderseed>& seeds);

    // Plans the next pass: true when one is wanted.
    bool plan();

    // An empty tally for the planned pass.
    ordertally tally() const;

    // The values of a case into the tally T: value j goes to variable
    // SLOT[j] (none when it is negative) unless it equals MISSING or is NaN.
    void add_case(ordertally& t, const int* slot, const double* values, int n,
                  double missing) const;

    // Value X of variable VAR into the tally T.
    [[gnu::always_inline]] void add(ordertally& t, int var, double x) const {
        const var_state& v = vars_[static_cast<size_t>(var)];
        if (v.table) ++t.classes[v.classat + static_cast<size_t>(class_of(v.cls, x))];
        const range* r = find(v, x);
        if (!r) return;
        if (r->keep) {
            t.kept[r->at].push_back(x);
            return;
        }
        const size_t at = r->at + static_cast<size_t>(bin_of(*r, x));
        if (r->counted) {
            ++t.counts[at];
            return;
        }
        orderbin& b = t.bins[at];
        ++b.count;
        b.lo = x < b.lo ? x : b.lo;
        b.hi = x > b.hi ? x : b.hi;
    }

    // Adds the tally FROM to INTO (FROM is emptied).
    static void merge(ordertally& into, ordertally& from);

    // Takes the pass's tally: the order statistics it settles, the
    // narrower ranges of the others, the class counts. False when the
    // values do not agree with the passes before (the data have changed).
    bool finish(ordertally& total);

    // The value of rank R of variable VAR, once known (its extremes are
    // known from the start).
    double order(int var, int64_t r) const;

    // The class counts of variable VAR's table.
    const std::vector<int64_t>& class_counts(int var) const {
        return vars_[static_cast<size_t>(var)].classcounts;
    }

    // Passes planned so far.
    int passes() const { return passes_; }

private:
    // The values of a variable from lo to hi, both included, which are
    // ranks below to below + count - 1.
    struct range {
        double lo = 0.0, hi = 0.0;
        int64_t below = 0, count = 0;
        bool keep = false;     // this pass keeps the values; else counts them into bins
        bool counted = false;  // the bins are counts only (a variable's first range)
        bool first = true;     // no pass has counted the range yet
        int bins = 0;
        size_t at = 0;                              // its first bin, or its list of kept values
        double pre = 1.0, base = 0.0, scale = 0.0;  // base: lo * pre
    };
    struct var_state {
        int64_t n = 0;
        std::vector<int64_t> ranks;                     // wanted, not yet known
        std::vector<std::pair<int64_t, double>> known;  // rank, value
        std::vector<range> ranges;                      // sorted by lo, disjoint
        std::vector<double> los;                        // the ranges' lo, in order
        // Once the first range has been counted: its bins, and a mark for
        // each bin that holds a range, so that most values are passed over
        // after one look at a word that stays in the cache.
        bool screened = false;
        range root;
        std::vector<uint64_t> marks;
        bool table = false;
        classes cls;
        size_t classat = 0;
        std::vector<int64_t> classcounts;
    };

    static const range* find(const var_state& v, double x) {
        // The last range that starts at or below x: the ranges are few, and
        // counting them without a branch beats a search that mispredicts.
        if (v.screened) {
            if (!(x >= v.root.lo && x <= v.root.hi)) return nullptr;
            const unsigned b = static_cast<unsigned>(bin_of(v.root, x));
            if (!(v.marks[b >> 6] >> (b & 63) & 1)) return nullptr;
        }
        const double* lo = v.los.data();
        const size_t n = v.los.size();
        size_t i = 0;
        for (size_t k = 0; k < n; ++k) i += x >= lo[k];
        if (i == 0) return nullptr;
        const range* r = &v.ranges[i - 1];
        return x <= r->hi ? r : nullptr;
    }

    static int bin_of(const range& r, double x) {
        const double at = (x * r.pre - r.base) * r.scale;
        return at < static_cast<double>(r.bins) ? static_cast<int>(at) : r.bins - 1;
    }

    static void set_bins(range* r, int bins);
    // The smallest value from R.lo to R.hi in bin B or above (R.hi when none).
    static double first_in(const range& r, int b);
    void note(var_state& v, int64_t rank, double value);

    std::vector<var_state> vars_;
    size_t bins_, keep_;
    size_t nbins_ = 0, ncounts_ = 0, nkept_ = 0, nclasses_ = 0;
    int passes_ = 0;
};
