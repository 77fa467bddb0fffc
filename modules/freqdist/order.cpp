// Order statistics by narrowing ranges over passes.
#include "modules/freqdist/order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// Finds exact order statistics without sorting the whole data: a pass counts values into bins, and
// bins that hold wanted ranks become the ranges of the next pass, until a range is kept and sorted
// or is one value. After add_variable, a pass is plan, tally, adding cases, merge and finish,
// repeated until plan returns false; then order gives the values. Plan's offsets index the
// tallies, so a tally belongs to one plan. keyhist and firstsums gather seeds, extremes and a
// short list of distinct values beforehand.
int keyhist::open(unsigned top) {
    if (static_cast<int>(tops_.size()) >= blocks_) {
        spread_ = true;
        return -1;
    }
    if (slot_.empty()) slot_.assign(size_t{1} << 12, -1);
    slot_[top] = static_cast<int16_t>(tops_.size());
    tops_.push_back(top);
    counts_.resize(counts_.size() + block, 0);
    return slot_[top];
}

// The spread flag sticks: once one histogram has run out of blocks, the total is incomplete and
// nothing more is added to it.
void keyhist::add_to(std::vector<std::vector<uint64_t>>* total, bool* spread) const {
    if (spread_) *spread = true;
    if (*spread) return;
    if (total->empty()) total->resize(size_t{1} << 12);
    for (size_t b = 0; b < tops_.size(); ++b) {
        std::vector<uint64_t>& t = (*total)[tops_[b]];
        if (t.empty()) t.assign(block, 0);
        for (size_t i = 0; i < block; ++i) t[i] += counts_[b * block + i];
    }
}

// Walks the bins in key order with a running count, so the ranks must be ascending. With ranks 2
// and 7 and bins of 3 and 6 values, rank 2 gives a seed with below 0 and count 3, rank 7 one with
// below 3 and count 6. Ranks that share a bin share one seed.
std::vector<orderseed> keyhist::seeds(const std::vector<std::vector<uint64_t>>& total,
                                      const std::vector<int64_t>& ranks, double min, double max) {
    std::vector<orderseed> out;
    size_t w = 0;
    int64_t cum = 0;
    for (size_t top = 0; top < total.size() && w < ranks.size(); ++top) {
        const std::vector<uint64_t>& t = total[top];
        for (size_t i = 0; i < t.size() && w < ranks.size(); ++i) {
            const int64_t c = static_cast<int64_t>(t[i]);
            if (c == 0 || ranks[w] >= cum + c) {
                cum += c;
                continue;
            }
            // The smallest key of the bin: its low bits are zero, and setting them all gives the
            // largest key for r.hi.
            const uint64_t k = (uint64_t{top} << 52) | (uint64_t{i} << (52 - fine_bits));
            orderseed r;
            r.lo = key_value(k);
            r.hi = key_value(k | ((uint64_t{1} << (52 - fine_bits)) - 1));
            // The bins at the ends of the doubles also hold the patterns of
            // NaN; the variable's own extremes bound them.
            if (!(r.lo >= min)) r.lo = min;
            if (!(r.hi <= max)) r.hi = max;
            r.below = cum;
            r.count = c;
            out.push_back(r);
            while (w < ranks.size() && ranks[w] < cum + c) ++w;
            cum += c;
        }
    }
    return out;
}

void firstsums::add(double x) {
    if (n == 0) {
        min = max = x;
    } else {
        if (x < min) min = x;
        if (x > max) max = x;
    }
    ++n;
    if (ndistinct > distinct_max) return;
    for (int i = 0; i < ndistinct; ++i) {
        if (value[i] == x) {
            ++count[i];
            return;
        }
    }
    // One more distinct value than fits: ndistinct goes one past distinct_max as a mark, and from
    // then on just n, min and max are kept up.
    if (ndistinct == distinct_max) {
        ndistinct = distinct_max + 1;
        return;
    }
    value[ndistinct] = x;
    count[ndistinct++] = 1;
}

// Joins the sums of two parts of the data. A part without values has no extremes to offer, so just
// its missing count is taken; a part with too many distinct values makes the result have too many
// as well.
void firstsums::merge(const firstsums& o) {
    if (o.n == 0) {
        missing += o.missing;
        return;
    }
    if (n == 0) {
        min = o.min;
        max = o.max;
    } else {
        if (o.min < min) min = o.min;
        if (o.max > max) max = o.max;
    }
    n += o.n;
    missing += o.missing;
    if (!o.few()) ndistinct = distinct_max + 1;
    if (!few()) return;
    for (int j = 0; j < o.ndistinct && few(); ++j) {
        int i = 0;
        while (i < ndistinct && value[i] != o.value[j]) ++i;
        if (i < ndistinct) {
            count[i] += o.count[j];
        } else if (ndistinct == distinct_max) {
            ndistinct = distinct_max + 1;
        } else {
            value[ndistinct] = o.value[j];
            count[ndistinct++] = o.count[j];
        }
    }
}

// An insertion sort that moves the counts along with their values. rank depends on this order.
void firstsums::sort() {
    if (!few()) return;
    for (int i = 1; i < ndistinct; ++i) {
        for (int j = i; j > 0 && value[j] < value[j - 1]; --j) {
            std::swap(value[j], value[j - 1]);
            std::swap(count[j], count[j - 1]);
        }
    }
}

// Needs sorted values and few() still true. With counts 2 and 3, rank 1 is the first value and
// rank 2 the second; a rank past the last count gives max.
double firstsums::rank(int64_t r) const {
    int64_t below = 0;
    for (int i = 0; i < ndistinct; ++i) {
        below += count[i];
        if (r < below) return value[i];
    }
    return max;
}

orderfinder::orderfinder(size_t bins, size_t keep) : bins_(bins), keep_(keep) {}

// Ranks 0 and n - 1 are known from the extremes, so just the ranks between need passes. They are
// sorted and freed of duplicates because finish walks them once, upwards, alongside the ranges.
// The index returned is the one order takes.
int orderfinder::add_variable(int64_t n, double min, double max, const std::vector<int64_t>& ranks,
                              const classes* table) {
    var_state v;
    v.n = n;
    v.known = {{0, min}, {n - 1, max}};
    for (int64_t r : ranks)
        if (r > 0 && r < n - 1) v.ranks.push_back(r);
    std::sort(v.ranks.begin(), v.ranks.end());
    v.ranks.erase(std::unique(v.ranks.begin(), v.ranks.end()), v.ranks.end());
    if (!v.ranks.empty()) {
        range r;
        r.lo = min;
        r.hi = max;
        r.count = n;
        v.ranges.push_back(r);
        v.los.push_back(min);
    }
    if (table) {
        v.table = true;
        v.cls = *table;
    }
    vars_.push_back(std::move(v));
    return static_cast<int>(vars_.size()) - 1;
}

// Starts from the seeds in place of the whole range, which spares the first wide pass. They must
// be in ascending order, cover the wanted ranks and carry exact counts, for finish checks the
// counts of the next pass against them.
int orderfinder::add_variable(int64_t n, double min, double max, const std::vector<int64_t>& ranks,
                              const classes* table, const std::vector<orderseed>& seeds) {
    const int var = add_variable(n, min, max, ranks, table);
    var_state& v = vars_[static_cast<size_t>(var)];
    if (v.ranks.empty()) return var;
    v.ranges.clear();
    v.los.clear();
    for (const orderseed& s : seeds) {
        range r;
        r.lo = s.lo;
        r.hi = s.hi;
        r.below = s.below;
        r.count = s.count;
        r.first = false;
        v.ranges.push_back(r);
        v.los.push_back(s.lo);
    }
    return var;
}

void orderfinder::set_bins(range* r, int bins) {
    r->keep = false;
    r->bins = bins;
    const double d = r->hi - r->lo;
    // Halves where the difference would overflow; scaled up where it is so
    // small that the bins' width would not be a normal number.
    r->pre = !std::isfinite(d) ? 0.5 : d < 1e-290 ? 0x1p600 : 1.0;
    // base and scale map lo to 0 and hi to bins: for 10 to 20 in 100 bins, base is 10 and scale is
    // 10 bins a unit.
    r->base = r->lo * r->pre;
    r->scale = bins / (r->hi * r->pre - r->base);
}

// The smallest value of the range that falls in bin b or a later one, or hi when there is none. It
// halves the interval of keys, at most 64 times, and asks bin_of itself, so the limits agree with
// the counting down to the last rounding.
double orderfinder::first_in(const range& r, int b) {
    uint64_t lo = order_key(r.lo), hi = order_key(r.hi);
    if (bin_of(r, r.hi) < b) return r.hi;
    while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (bin_of(r, key_value(mid)) >= b)
            hi = mid;
        else
            lo = mid + 1;
    }
    return key_value(lo);
}

bool orderfinder::plan() {
    std::vector<range*> all;
    nclasses_ = 0;
    for (var_state& v : vars_) {
        for (range& r : v.ranges) all.push_back(&r);
        if (v.table) {
            v.classat = nclasses_;
            nclasses_ += static_cast<size_t>(v.cls.count);
        }
    }
    // Nothing left to find or to count: this ends the caller's passes.
    if (all.empty() && nclasses_ == 0) return false;
    // The smallest ranges are kept while the values fit; the others are
    // counted into bins, as many as fit.
    std::stable_sort(all.begin(), all.end(),
                     [](const range* a, const range* b) { return a->count < b->count; });
    size_t kept = 0, split = 0;
    nkept_ = 0;
    for (range* r : all) {
        // With room for 100 values, ranges of 30, 50 and 60 keep the first two and split the
        // third.
        if (kept + static_cast<size_t>(r->count) <= keep_) {
            kept += static_cast<size_t>(r->count);
            r->keep = true;
            // The meaning of at depends on the kind of range: a list of kept values here, an
            // offset into counts or bins further down.
            r->at = nkept_++;
        } else {
            ++split;
        }
    }
    // A variable's first range is counted into bins of counts alone, as
    // many as the bound allows: one word a bin keeps the bins of a thread
    // in its cache. The narrower ranges after it, few, keep the extremes of
    // their bins too, which find a bin of one value (ties) and bound the
    // range of the next pass.
    size_t firsts = 0;
    for (range* r : all) firsts += !r->keep && r->first;
    const size_t narrow = split - firsts;
    // A bound of 1000000 bins shared by 4 first ranges would give 250000 each, which is cut to
    // 65536.
    const int wide_bins =
        firsts == 0 ? 0 : static_cast<int>(std::clamp<size_t>(bins_ / firsts, 8, 65536));
    const int narrow_bins =
        narrow == 0 ? 0 : static_cast<int>(std::clamp<size_t>(bins_ / 4 / narrow, 8, 4096));
    nbins_ = ncounts_ = 0;
    for (range* r : all) {
        if (r->keep) continue;
        r->counted = r->first;
        set_bins(r, r->counted ? wide_bins : narrow_bins);
        size_t& n = r->counted ? ncounts_ : nbins_;
        r->at = n;
        n += static_cast<size_t>(r->bins);
    }
    ++passes_;
    return true;
}

void orderfinder::add_case(ordertally& t, const int* slot, const double* values, int n,
                           double missing) const {
    for (int j = 0; j < n; ++j) {
        const double x = values[j];
        // A negative slot marks a column that is not wanted. x != x leaves out NaN, which equals
        // no missing code.
        if (slot[j] < 0 || x == missing || x != x) continue;
        add(t, slot[j], x);
    }
}

ordertally orderfinder::tally() const {
    ordertally t;
    t.counts.assign(ncounts_, 0);
    orderbin empty;
    // An empty bin has its extremes crossed over, so the first value replaces both and merge needs
    // no test for empty bins.
    empty.lo = std::numeric_limits<double>::infinity();
    empty.hi = -empty.lo;
    t.bins.assign(nbins_, empty);
    t.kept.resize(nkept_);
    t.classes.assign(nclasses_, 0);
    return t;
}

// Both tallies must come from the same plan. The kept values are moved out of from, which is of no
// further use afterwards.
void orderfinder::merge(ordertally& into, ordertally& from) {
    for (size_t b = 0; b < from.counts.size(); ++b) into.counts[b] += from.counts[b];
    for (size_t b = 0; b < from.bins.size(); ++b) {
        const orderbin& f = from.bins[b];
        orderbin& t = into.bins[b];
        t.count += f.count;
        t.lo = std::min(t.lo, f.lo);
        t.hi = std::max(t.hi, f.hi);
    }
    for (size_t k = 0; k < from.kept.size(); ++k) {
        std::vector<double>& to = into.kept[k];
        if (to.empty()) {
            to.swap(from.kept[k]);
        } else {
            to.insert(to.end(), from.kept[k].begin(), from.kept[k].end());
        }
        // Swapping with an empty vector gives the memory back at once, which clear would not do.
        std::vector<double>().swap(from.kept[k]);
    }
    for (size_t c = 0; c < from.classes.size(); ++c) into.classes[c] += from.classes[c];
}

void orderfinder::note(var_state& v, int64_t rank, double value) {
    v.known.emplace_back(rank, value);
}

// Turns the totals of a pass into known ranks and narrower ranges. It returns false when a range
// does not hold as many values as before, as when the data changed between passes; the variables
// are then partly updated.
bool orderfinder::finish(ordertally& total) {
    for (var_state& v : vars_) {
        if (v.table) {
            v.classcounts.assign(
                total.classes.begin() + static_cast<long>(v.classat),
                total.classes.begin() + static_cast<long>(v.classat) + v.cls.count);
            // The classes are counted in a single pass; the next plan leaves them out.
            v.table = false;
        }
        std::vector<range> next;
        size_t w = 0;  // the first wanted rank not below the range
        for (const range& r : v.ranges) {
            while (w < v.ranks.size() && v.ranks[w] < r.below) ++w;
            if (r.keep) {
                std::vector<double>& vals = total.kept[r.at];
                if (static_cast<int64_t>(vals.size()) != r.count) return false;
                std::sort(vals.begin(), vals.end());
                // A rank less the values below the range is its place in the sorted list: with
                // below 40, rank 42 is vals[2].
                for (; w < v.ranks.size() && v.ranks[w] < r.below + r.count; ++w)
                    note(v, v.ranks[w], vals[static_cast<size_t>(v.ranks[w] - r.below)]);
                std::vector<double>().swap(vals);
                continue;
            }
            int64_t cum = r.below;
            for (int b = 0; b < r.bins; ++b) {
                orderbin bin;
                if (r.counted) {
                    // The bin's range of values, from the bins' function.
                    bin.count = static_cast<int64_t>(total.counts[r.at + static_cast<size_t>(b)]);
                    // The limits are searched for just in bins that hold a wanted rank, as
                    // first_in is costly beside the counting.
                    if (bin.count > 0 && w < v.ranks.size() && v.ranks[w] < cum + bin.count) {
                        bin.lo = first_in(r, b);
                        bin.hi = b + 1 < r.bins ? first_in(r, b + 1) : r.hi;
                        // first_in gave the first value of a later bin, so one double back is the
                        // upper end of this one. At the end of the range hi may itself be in the
                        // bin and then stays.
                        if (bin.hi > bin.lo && bin_of(r, bin.hi) > b)
                            bin.hi = std::nextafter(bin.hi, bin.lo);
                    }
                } else {
                    bin = total.bins[r.at + static_cast<size_t>(b)];
                }
                const int64_t c = bin.count;
                bool taken = false;
                for (; w < v.ranks.size() && v.ranks[w] < cum + c; ++w) {
                    // A bin of one value settles the ranks in it at once, however many ties it
                    // holds; without this, ties too many to keep would never be narrowed further.
                    if (bin.lo == bin.hi) {
                        note(v, v.ranks[w], bin.lo);
                    } else if (!taken) {
                        range n;
                        n.lo = bin.lo;
                        n.hi = bin.hi;
                        // With r.below 100 and bins of 4 and 6 values, rank 105 leads to a range
                        // with below 104 and count 6.
                        n.below = cum;
                        n.count = c;
                        n.first = false;
                        next.push_back(n);
                        taken = true;
                    }
                }
                cum += c;
            }
            if (cum - r.below != r.count) return false;
        }
        // The wide first range is copied before v.ranges is replaced, since its bins go on serving
        // as the screen for later passes.
        if (!v.screened && v.ranges.size() == 1 && v.ranges[0].counted) {
            v.root = v.ranges[0];
            v.screened = true;
        }
        v.ranges = std::move(next);
        v.los.clear();
        for (const range& r : v.ranges) v.los.push_back(r.lo);
        if (v.screened) {
            // One bit for each bin of the root, set where a remaining range reaches: bin 70 is bit
            // 6 of word 1. The marks are rebuilt after a pass because the ranges shrink.
            v.marks.assign(static_cast<size_t>(v.root.bins + 63) / 64, 0);
            for (const range& r : v.ranges)
                for (int b = bin_of(v.root, r.lo); b <= bin_of(v.root, r.hi); ++b)
                    v.marks[static_cast<size_t>(b) >> 6] |= uint64_t{1} << (b & 63);
        }
        std::vector<int64_t> left;
        for (int64_t r : v.ranks) {
            bool known = false;
            for (const auto& k : v.known) known = known || k.first == r;
            if (!known) left.push_back(r);
        }
        // Ranks now known are dropped; those left are the ones the new ranges were made for.
        v.ranks = std::move(left);
    }
    return true;
}

// Gives 0.0 for a rank not yet found or not asked for, so it is to be called after the passes,
// with the ranks given to add_variable or with 0 and n - 1.
double orderfinder::order(int var, int64_t r) const {
    for (const auto& k : vars_[static_cast<size_t>(var)].known)
        if (k.first == r) return k.second;
    return 0.0;
}
