// Order statistics by narrowing ranges over passes.
#include "modules/freqdist/order.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    if (ndistinct == distinct_max) {
        ndistinct = distinct_max + 1;
        return;
    }
    value[ndistinct] = x;
    count[ndistinct++] = 1;
}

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

void firstsums::sort() {
    if (!few()) return;
    for (int i = 1; i < ndistinct; ++i) {
        for (int j = i; j > 0 && value[j] < value[j - 1]; --j) {
            std::swap(value[j], value[j - 1]);
            std::swap(count[j], count[j - 1]);
        }
    }
}

double firstsums::rank(int64_t r) const {
    int64_t below = 0;
    for (int i = 0; i < ndistinct; ++i) {
        below += count[i];
        if (r < below) return value[i];
    }
    return max;
}

orderfinder::orderfinder(size_t bins, size_t keep) : bins_(bins), keep_(keep) {}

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
    }
    if (table) {
        v.table = true;
        v.cls = *table;
    }
    vars_.push_back(std::move(v));
    return static_cast<int>(vars_.size()) - 1;
}

void orderfinder::set_bins(range* r, int bins) {
    r->keep = false;
    r->bins = bins;
    const double d = r->hi - r->lo;
    // Halves where the difference would overflow; scaled up where it is so
    // small that the bins' width would not be a normal number.
    r->pre = !std::isfinite(d) ? 0.5 : d < 1e-290 ? 0x1p600 : 1.0;
    r->scale = bins / (r->hi * r->pre - r->lo * r->pre);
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
    if (all.empty() && nclasses_ == 0) return false;
    // The smallest ranges are kept while the values fit; the others are
    // counted into bins, as many as fit.
    std::stable_sort(all.begin(), all.end(),
                     [](const range* a, const range* b) { return a->count < b->count; });
    size_t kept = 0, split = 0;
    nkept_ = 0;
    for (range* r : all) {
        if (kept + static_cast<size_t>(r->count) <= keep_) {
            kept += static_cast<size_t>(r->count);
            r->keep = true;
            r->at = nkept_++;
        } else {
            ++split;
        }
    }
    const int bins =
        split == 0 ? 0 : static_cast<int>(std::clamp<size_t>(bins_ / split, 8, 65536));
    nbins_ = 0;
    for (range* r : all) {
        if (r->keep) continue;
        set_bins(r, bins);
        r->at = nbins_;
        nbins_ += static_cast<size_t>(bins);
    }
    ++passes_;
    return true;
}

ordertally orderfinder::tally() const {
    ordertally t;
    t.count.assign(nbins_, 0);
    t.lo.assign(nbins_, 0.0);
    t.hi.assign(nbins_, 0.0);
    t.kept.resize(nkept_);
    t.classes.assign(nclasses_, 0);
    return t;
}

void orderfinder::merge(ordertally& into, ordertally& from) {
    for (size_t b = 0; b < from.count.size(); ++b) {
        const int64_t c = from.count[b];
        if (c == 0) continue;
        if (into.count[b] == 0) {
            into.lo[b] = from.lo[b];
            into.hi[b] = from.hi[b];
        } else {
            into.lo[b] = std::min(into.lo[b], from.lo[b]);
            into.hi[b] = std::max(into.hi[b], from.hi[b]);
        }
        into.count[b] += c;
    }
    for (size_t k = 0; k < from.kept.size(); ++k) {
        std::vector<double>& to = into.kept[k];
        if (to.empty()) {
            to.swap(from.kept[k]);
        } else {
            to.insert(to.end(), from.kept[k].begin(), from.kept[k].end());
        }
        std::vector<double>().swap(from.kept[k]);
    }
    for (size_t c = 0; c < from.classes.size(); ++c) into.classes[c] += from.classes[c];
}

void orderfinder::note(var_state& v, int64_t rank, double value) {
    v.known.emplace_back(rank, value);
}

bool orderfinder::finish(ordertally& total) {
    for (var_state& v : vars_) {
        if (v.table) {
            v.classcounts.assign(total.classes.begin() + static_cast<long>(v.classat),
                                 total.classes.begin() + static_cast<long>(v.classat) +
                                     v.cls.count);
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
                for (; w < v.ranks.size() && v.ranks[w] < r.below + r.count; ++w)
                    note(v, v.ranks[w], vals[static_cast<size_t>(v.ranks[w] - r.below)]);
                std::vector<double>().swap(vals);
                continue;
            }
            int64_t cum = r.below;
            for (int b = 0; b < r.bins; ++b) {
                const size_t at = r.at + static_cast<size_t>(b);
                const int64_t c = total.count[at];
                bool taken = false;
                for (; w < v.ranks.size() && v.ranks[w] < cum + c; ++w) {
                    if (total.lo[at] == total.hi[at]) {
                        note(v, v.ranks[w], total.lo[at]);
                    } else if (!taken) {
                        range n;
                        n.lo = total.lo[at];
                        n.hi = total.hi[at];
                        n.below = cum;
                        n.count = c;
                        next.push_back(n);
                        taken = true;
                    }
                }
                cum += c;
            }
            if (cum - r.below != r.count) return false;
        }
        v.ranges = std::move(next);
        std::vector<int64_t> left;
        for (int64_t r : v.ranks) {
            bool known = false;
            for (const auto& k : v.known) known = known || k.first == r;
            if (!known) left.push_back(r);
        }
        v.ranks = std::move(left);
    }
    return true;
}

double orderfinder::order(int var, int64_t r) const {
    for (const auto& k : vars_[static_cast<size_t>(var)].known)
        if (k.first == r) return k.second;
    return 0.0;
}
