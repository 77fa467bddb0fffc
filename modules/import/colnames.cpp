// Variable names from column headers.
#include "modules/import/colnames.h"

#include <cstdint>
#include <set>

#include "data/rawlayout.h"
#include "frame/textcode.h"

namespace {

// Tests bytes already in the code page, where 0xFF is the no-break space.
bool separator(uint8_t b) { return b <= 0x20 || b == 0x7F || b == 0xFF; }

}  // namespace

std::string colname_clean(std::string_view text) {
    std::string in = text_in(text);
    std::string out;
    bool gap = false;
    for (char c : in) {
        if (separator(static_cast<uint8_t>(c))) {
            // Only remembered here and written before the next kept character, so blanks at the
            // ends leave nothing: " a  b " gives "a_b".
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back('_');
        gap = false;
        out.push_back(c);
    }
    if (out.size() > static_cast<size_t>(raw_name_len)) out.resize(raw_name_len);
    return out;
}

void colnames_unique(std::vector<std::string>* names) {
    // Holds the names as they came, so a suffix also avoids later ones: a, a, a_2 becomes a, a_3,
    // a_2.
    std::multiset<std::string> all(names->begin(), names->end());
    std::set<std::string> taken;
    for (auto& name : *names) {
        if (taken.insert(name).second) continue;
        for (int k = 2;; ++k) {
            std::string suffix = "_" + std::to_string(k);
            // Cut from the whole name on each try, since _10 needs more room than _9.
            std::string base = name.substr(0, raw_name_len - suffix.size());
            std::string cand = base + suffix;
            if (taken.count(cand) || all.count(cand)) continue;
            name = cand;
            taken.insert(cand);
            break;
        }
    }
}
