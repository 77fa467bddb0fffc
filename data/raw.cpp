// The data pass over a raw data file and its continuation files, and the
// reading of the variable names.
#include "data/raw.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "data/chooser.h"
#include "data/continuation.h"
#include "data/rawhelp.h"
#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "platform/sys.h"

namespace {

// A read that failed in the middle of a file (the file vanished, a device
// error): the data read so far must not pass for the whole file.
void read_failed() {
    static const char* const lines[] = {"", " Your input file could not be read. ", ""};
    askwindow(lines, {.attr = 0x4F});
}

// The rest of the file of RF in pieces (data/pieces.h) when it is a regular
// file of more than one piece: pieces_done, pieces_readerr, pieces_baddata
// or pieces_nomem; 1 when it is to be read case by case instead (a pipe, a
// device, no memory for the pieces of even one thread). A file within one piece gains nothing from threads, and
// read case by case its cases add to the sums of the files before it exactly
// as they would in one file with them.
int read_split(rawpass* p, rawfile* rf, int n, int64_t* filecases) {
    struct stat st;
    const int64_t at = rf->tell();
    if (at < 0 || sys_fstat(rf->descriptor(), &st) != 0 || !S_ISREG(st.st_mode)) return 1;
    if (st.st_size - at <= static_cast<int64_t>(piece_size(st.st_size - at))) return 1;
    int rc = read_pieces(p, rf->descriptor(), at, n, filecases);
    // Cut while it was read, the file ended early: its cases so far are not
    // all of its cases.
    return rc == pieces_done && rf->shrunk() ? pieces_readerr : rc;
}

// The pass cannot run for want of memory: the module's window, or this.
void nomem(rawpass* p) {
    if (p->onnomem) {
        p->onnomem(p);
        return;
    }
    no_memory_help();
}

void counter_window(const rawcounter& c) {
    clearlines();
    for (int i = 0; i < c.n && i < 5; ++i) setline(i + 1, c.lines[i]);
    window(2, c.attr, c.top, 1, c.n);
}

}  // namespace

int read_names(const char* filename, rawhead* head, char (*names)[raw_name_len + 1]) {
    rawfile rf;
    const int rc = rf.begin(filename, head);
    if (rc == raw_nomem) {
        no_memory_help();
        return -1;
    }
    if (rc != raw_ok || head->nvars <= 0 || head->nvars > raw_max_vars) {
        input_data_error();
        return -1;
    }
    const int nvars = static_cast<int>(head->nvars);
    int got = rf.names(nvars, names);
    if (got < nvars) {
        rf.close();
        names_error_help();
        return -1;
    }
    // A pipe is kept where it stands for the data pass.
    rf.park();
    return 0;
}

char* format6(int64_t count, char* out) {
    char digits[24];
    int n = 0;
    uint64_t u = count < 0 ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (count < 0) digits[n++] = '-';
    int pad = n < 6 ? 6 - n : 0;
    std::memset(out, ' ', static_cast<size_t>(pad));
    for (int i = 0; i < n; ++i) out[pad + i] = digits[n - 1 - i];
    out[pad + n] = 0;
    return out;
}

char* count_up(char* text) {
    size_t len = std::strlen(text);
    for (size_t i = len; i-- > 0;) {
        if (text[i] == ' ') {
            text[i] = '1';
            return text;
        }
        if (text[i] != '9') {
            ++text[i];
            return text;
        }
        text[i] = '0';
    }
    // All nines: one digit more.
    std::memmove(text + 1, text, len + 1);
    text[0] = '1';
    return text;
}

namespace {

// One file of a data pass, from its header to its end: 0, or pass_baddata
// or pass_readerr (the file is closed then).
int pass_file(rawpass* p) {
    rawfile rf;
    double values[raw_max_vars];
    std::string_view tok;
    rawhead head;
    int rc = rf.begin(p->filename, &head);
    if (rc == raw_nomem) {
        nomem(p);
        return pass_nomem;
    }
    if (rc == raw_cantopen || rc == raw_readerr) {
        read_failed();
        return pass_readerr;
    }
    int64_t nvars = p->own_length ? head.nvars : p->nvars;
    if (rc != raw_ok || nvars <= 0 || nvars > raw_max_vars) {
        input_data_error();
        rf.close();
        return pass_baddata;
    }
    if (head.has_code) {
        p->has_code = true;
        p->missing_code = head.missing_code;
    }
    struct stat st;
    p->regular = sys_fstat(rf.descriptor(), &st) == 0 && S_ISREG(st.st_mode);
    const int n = static_cast<int>(nvars);
    const int16_t* map = p->retain_map;
    bool failed = false, toolong = false;
    for (int i = 0; i < n && !failed; ++i) {
        int t = rf.token(&tok);
        if (t < 0) failed = true;
        toolong = t == 2;  // a name longer than the reader's block
        if (t != 1) break;
        if (p->names && map[i] >= 0) {
            raw_name(tok, p->names[map[i]]);
        }
    }
    if (failed) {
        read_failed();
        return pass_readerr;
    }
    if (toolong) {
        input_data_error();
        rf.close();
        return pass_baddata;
    }
    if (p->onfile) p->onfile(p, head);
    if (p->counting) counter_window(p->counter);
    for (int k = 0; k < p->nretained; ++k) values[k] = std::numeric_limits<double>::quiet_NaN();

    int64_t filecases = 0;
    int split = p->split && !p->onrecord ? read_split(p, &rf, n, &filecases) : 1;
    if (split == pieces_nomem) {
        nomem(p);
        rf.close();
        return pass_nomem;
    }
    if (split == pieces_readerr) {
        read_failed();
        return pass_readerr;
    }
    if (split == pieces_baddata) {
        input_data_error();
        rf.close();
        return pass_baddata;
    }
    // The counter text is counted up in place: formatting it afresh for
    // every case would cost the pass more than the case itself.
    char count[24];
    format6(p->cases, count);
    int countlen = static_cast<int>(std::strlen(count));
    bool shown = false;  // the whole count has been written in this file's window
    while (split == 1) {
        if (p->onrecord) p->onrecord(p);
        int r = rf.record(n, map, values);
        if (r == -1) {
            read_failed();
            return pass_readerr;
        }
        if (r == -2) {
            input_data_error();
            rf.close();
            return pass_baddata;
        }
        if (r == 0) break;  // the end of the file; a case cut short is dropped
        ++filecases;
        ++p->cases;
        if (p->counting) {
            // Mostly only the last digit changes: only it is written then,
            // once the whole count stands in the window.
            const char last = count[countlen - 1];
            count_up(count);
            if (shown && last != '9' && last != ' ') {
                fillcells(p->counter.attr, p->counter.row, 1 + countlen, 1, last + 1);
            } else {
                countlen = static_cast<int>(std::strlen(count));
                putat(p->counter.attr, p->counter.row, 2, count);
                shown = true;
            }
        }
        if (p->oncase) p->oncase(p, values);
    }
    rf.close();
    if (p->onend) p->onend(p, head, filecases);
    return 0;
}

}  // namespace

int read_raw_file(rawpass* p) { return pass_file(p); }

int read_raw_cases(rawpass* p) {
    for (;;) {
        int rc = pass_file(p);
        if (rc != 0) return rc;
        int more = ask_continuation();
        if (more <= 0) return more;  // 0, or -1: pass_left
        if (open_raw_file(p->filename) == -1) return pass_left;
    }
}
