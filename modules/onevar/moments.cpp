// Descriptive statistics from the running sums.
#include "modules/onevar/moments.h"

#include <cmath>

void moments_stats(const moments& m, onestats* s) {
    *s = onestats{};
    if (m.n == 0) {
        s->constant = true;
        return;
    }
    const double n = static_cast<double>(m.n);
    const double n2 = n * n;
    const double s1 = m.dev1, s2 = m.dev2, s3 = m.dev3, s4 = m.dev4;
    s->mean = m.shift + s1 / n;
    s->m2 = s2 - s1 * s1 / n;
    s->m3 = (s3 - s1 * s1 * s1 / n2) - (s2 - s1 * s1 / n) * (s1 * 3.0 / n);
    s->m4 = (s4 - s3 * 4.0 * s1 / n) + (s2 * 2.0 - s1 * s1 / n) * (s1 * 3.0 * s1 / n2);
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
    if (s->geo_ok) s->geo = std::exp(m.logsum / n);
    s->harm_ok = !m.recrefused && m.recsum > 0.0;
    if (s->harm_ok) s->harm = n / m.recsum;
}
