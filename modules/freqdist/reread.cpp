// Reading the files of a data pass again.
#include "modules/freqdist/reread.h"

#include <cstdio>

#include "frame/ask.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/freqdist/freqdist.h"

// Keeps a list of the first pass's files, each with its missing-data code and count of cases, and
// reads the regular ones again in that order. note_file appends the entry that note_cases then
// completes, so the two must alternate.
void note_file(std::vector<fd_file>* files, const rawpass* p) {
    fd_file f;
    std::snprintf(f.name, sizeof f.name, "%s", p->filename);
    f.regular = p->regular;
    f.has_code = p->has_code;
    f.missing_code = p->missing_code;
    files->push_back(f);
}

void note_cases(std::vector<fd_file>* files, int64_t cases) {
    if (!files->empty()) files->back().cases = cases;
}

void changed_window() {
    static const char* const lines[] = {"", " Your input data file has changed since ",
                                        " it was first read, so its results ",
                                        " cannot be computed.  Please run again. ", ""};
    askwindow(lines);
}

int reread(rawpass* p, const std::vector<fd_file>& files, const char* message) {
    p->counting = false;
    p->cases = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const fd_file& f = files[i];
        // The values of such files were held in memory by first_oncase; later_passes adds them
        // after this returns.
        if (!f.regular) continue;
        char name[56];
        std::snprintf(name, sizeof name, "%s", f.name);
        // The code in force before the file, which its own replaces.
        p->has_code = i > 0 && files[i - 1].has_code;
        // Taken from the entry just before, even one skipped above, so its code still carries
        // over; the first file starts with none.
        p->missing_code = i > 0 ? files[i - 1].missing_code : 0.0;
        onemoment(message);
        p->filename = name;
        const int64_t before = p->cases;
        if (read_raw_file(p) != 0) return -1;
        // p->cases runs on across the files, so the difference is this file's own count.
        if (p->cases - before != f.cases || !p->regular) {
            changed_window();
            return -1;
        }
    }
    return 0;
}
