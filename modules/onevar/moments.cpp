// Descriptive statistics from the running sums.
#include "modules/onevar/moments.h"

#include <cmath>

#include "stats/dd.h"

namespace {

// Sum K of S as a dd: a sum and what its additions rounded away.
dd sum_of(const ksums& s, int k) {
    if (!std::isfinite(s.s[k])) return {s.s[k], 0.0};
    return two_sum(s.s[k], s.c[k]);
}

}  // namespace

void moments_stats(const moments& m, onestats* s) {
    *s = onestats{};
    if (m.n == 0) {
        s->constant = true;
        return;
    }
    const double n = static_cast<double>(m.n);
    const dd nn{n, 0.0};
    const dd n2 = nn * nn;  // beyond 94,906,265 values, N^2 is no longer exact in a double
    const dd s1 = sum_of(m.sums, 4), s2 = sum_of(m.sums, 5), s3 = sum_of(m.sums, 6),
             s4 = sum_of(m.sums, 7);
    const dd two{2.0, 0.0}, three{3.0, 0.0}, four{4.0, 0.0};
    s->mean = val(dd{m.shift, 0.0} + s1 / nn);
    s->m2 = val(s2 - s1 * s1 / nn);
    s->m3 = val((s3 - s1 * s1 * s1 / n2) - (s2 - s1 * s1 / nn) * (s1 * three / nn));
    s->m4 = val((s4 - s3 * four * s1 / nn) + (s2 * two - s1 * s1 / nn) * (s1 * three * s1 / n2));
    if (!(s->m2 > 0.0)) {
        s->constant = true;
        return;
    }
    s->sd = std::sqrt(s->m2 / (n - 1.0));
    s->se = s->sd / std::sqrt(n);
    s->bsd = std::sqrt(s->m2 / n);
    s->skew = s->m3 / (s->m2 * s->bsd);
    s->kurt = n * s->m4 / (s->m2 * s->m2) - 3.0;
    s->range = m.maximum - m.minimum;
    s->cv_ok = s->mean != 0.0;
    if (s->cv_ok) s->cv = s->sd / s->mean;
    s->geo_ok = !m.logrefused;
    if (s->geo_ok) s->geo = std::exp(m.logsum.value() / n);
    s->harm_ok = !m.recrefused && m.recsum.value() > 0.0;
    if (s->harm_ok) s->harm = n / m.recsum.value();
}
