// Delimited text reader. The bytes of a cell are found by a table of the
// bytes that end an unquoted stretch and copied into the row in runs; a
// block is read behind the last only when the row has taken all of it, so
// the rows are the only copy kept.
#include "modules/import/csv.h"

#include <cstring>

#include "data/rawfile.h"
#include "frame/cli.h"

namespace {

// Cells of one line of the sample for each candidate delimiter, and the
// cells it holds split by runs of blanks.
struct linecount {
    int comma = 0, semi = 0, tab = 0, blanks = 0;
};

bool blank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

csvdialect csv_detect(std::string_view s) {
    std::vector<linecount> lines;
    linecount cur;
    bool quoted = false, any = false, inword = false;
    size_t i = 0;
    for (; i < s.size() && lines.size() < 100; ++i) {
        char c = s[i];
        if (c == '"') quoted = !quoted;
        if (quoted) {
            if (!inword) ++cur.blanks, inword = true;
            any = true;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (any) lines.push_back(cur);
            cur = linecount{};
            any = inword = false;
            continue;
        }
        if (c == ',') ++cur.comma;
        if (c == ';') ++cur.semi;
        if (c == '\t') ++cur.tab;
        if (blank(c)) {
            inword = false;
        } else {
            any = true;
            if (!inword) ++cur.blanks, inword = true;
        }
    }
    // A last line is looked at when the sample holds the whole file, or
    // when it is the only one.
    if (any && (i == s.size() || lines.empty()) && lines.size() < 100) lines.push_back(cur);
    csvdialect d;
    if (lines.empty()) {
        d.delim = 0;
        return d;
    }
    struct candidate {
        char delim;
        int linecount::*count;
    };
    const candidate cands[] = {
        {'\t', &linecount::tab}, {';', &linecount::semi}, {',', &linecount::comma}};
    char best = 0;
    size_t bestlines = 0;
    for (const auto& c : cands) {
        size_t with = 0;
        bool same = true;
        for (const auto& l : lines) {
            if (l.*c.count > 0) ++with;
            if (l.*c.count != lines[0].*c.count) same = false;
        }
        if (same && with == lines.size()) {
            best = c.delim;
            bestlines = lines.size() + 1;
            break;
        }
        if (with > bestlines) best = c.delim, bestlines = with;
    }
    if (!best) {
        size_t wide = 0;
        bool same = true;
        for (const auto& l : lines) {
            if (l.blanks > 1) ++wide;
            if (l.blanks != lines[0].blanks) same = false;
        }
        if (wide > 0 && (same || 2 * wide > lines.size())) best = ' ';
    }
    d.delim = best;
    d.decimal_comma = best == ';';
    return d;
}

csvreader::csvreader(size_t block) : size_(block > 4 ? block : 4), buf_(new char[size_]) {
    use(dialect_);
}

int csvreader::fill() {
    pos_ = end_ = 0;
    if (eof_ || error_) return 0;
    while (end_ < size_) {
        long got = cli_read(fd_, buf_.get() + end_, size_ - end_);
        if (got < 0) {
            error_ = true;
            break;
        }
        if (got == 0) {
            eof_ = true;
            break;
        }
        if (copy_ >= 0 && cli_write(copy_, buf_.get() + end_, static_cast<size_t>(got)) != 0) {
            error_ = true;
            break;
        }
        end_ += static_cast<size_t>(got);
    }
    return end_ > 0;
}

int csvreader::start(int fd, int copy) {
    fd_ = fd;
    copy_ = copy;
    eof_ = error_ = false;
    nextline_ = 1;
    fill();
    if (error_) return csv_readerr;
    first_ = end_;
    if (end_ >= 3 && std::memcmp(buf_.get(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
    bom_ = pos_;
    return 0;
}

std::string_view csvreader::sample() const {
    return std::string_view(buf_.get() + bom_, first_ - bom_);
}

void csvreader::use(const csvdialect& d) {
    dialect_ = d;
    // The bytes that end a stretch of an unquoted cell.
    std::memset(stop_, 0, sizeof stop_);
    stop_[0x0A] = stop_[0x0D] = true;  // LF, CR
    if (d.delim) stop_[static_cast<unsigned char>(d.delim)] = true;
    if (d.delim == ' ') stop_[0x20] = stop_[0x09] = true;
}

int csvreader::quick() {
    const char delim = dialect_.delim;
    if (delim == ' ' || pos_ >= end_) return -1;
    const char* b = buf_.get() + pos_;
    const char* e = buf_.get() + end_;
    auto nl = static_cast<const char*>(std::memchr(b, '\n', static_cast<size_t>(e - b)));
    if (!nl) return -1;
    const char* last = nl > b && nl[-1] == '\r' ? nl - 1 : nl;
    size_t n = static_cast<size_t>(last - b);
    if (std::memchr(b, '"', n) || std::memchr(b, '\r', n)) return -1;
    const bool tabs = delim != '\t';
    const char* p = b;
    for (;;) {
        const char* q = p;
        if (delim)
            while (q < last && *q != delim) ++q;
        else
            q = last;
        const char* s = p;
        const char* t = q;
        while (s < t && (*s == ' ' || (tabs && *s == '\t'))) ++s;
        while (t > s && (t[-1] == ' ' || (tabs && t[-1] == '\t'))) --t;
        size_t len = static_cast<size_t>(t - s);
        bool cut = len > csv_max_cell;
        if (cut) {
            // What is kept of a cut cell loses its trailing blanks too, as
            // the full reader keeps it.
            t = s + csv_max_cell;
            while (t > s && (t[-1] == ' ' || (tabs && t[-1] == '\t'))) --t;
            len = static_cast<size_t>(t - s);
        }
        views_.push_back({s, static_cast<uint32_t>(len), cut});
        if (views_.size() > static_cast<size_t>(csv_max_cells)) return -1;
        if (q == last) break;
        p = q + 1;
    }
    pos_ = static_cast<size_t>(nl + 1 - buf_.get());
    ++nextline_;
    if (views_.size() == 1 && views_[0].n == 0) {
        views_.clear();
        return 0;
    }
    return 1;
}

int csvreader::next() {
    const bool blanks = dialect_.delim == ' ';
    const int delim = dialect_.delim ? static_cast<unsigned char>(dialect_.delim) : -2;
    const bool* stop = stop_;
    for (;;) {
        views_.clear();
        rowline_ = nextline_;
        int fast = quick();
        if (fast > 0) return 1;
        if (fast == 0) continue;
        row_.clear();
        ends_.clear();
        len_ = 0;
        cutnow_ = false;
        rowline_ = nextline_;
        bool firstquoted = false;
        int c = get();
        if (c < 0) return error_ ? csv_readerr : 0;
        for (;;) {
            // A cell: blanks before it are dropped (in a tab file, blanks only).
            while (c == ' ' || (c == '\t' && delim != '\t')) c = get();
            if (blanks && (c < 0 || c == '\n' || c == '\r')) {
                // Blanks at the end of a row start no cell.
                if (c == '\r') {
                    c = get();
                    if (c >= 0 && c != '\n') unget();
                }
                ++nextline_;
                break;
            }
            size_t keep = row_.size();  // trailing blanks are taken off down to here
            bool whole = false;
            if (c >= 0 && c != '"' && !stop[c]) {
                // The common cell: unquoted, and whole in the block.
                size_t b = pos_ - 1;
                size_t p = pos_;
                while (p < end_ && !stop[static_cast<unsigned char>(buf_[p])]) ++p;
                if (p < end_ && p - b <= csv_max_cell) {
                    row_.append(buf_.get() + b, p - b);
                    len_ = p - b;
                    c = static_cast<unsigned char>(buf_[p]);
                    pos_ = p + 1;
                    whole = true;
                }
            }
            if (!whole && c == '"') {
                if (ends_.empty()) firstquoted = true;
                quoteline_ = nextline_;
                for (;;) {
                    c = get();
                    if (c < 0) return error_ ? csv_readerr : csv_openquote;
                    if (c == '"') {
                        c = get();
                        if (c != '"') break;
                    } else if (c == '\n') {
                        ++nextline_;
                    }
                    put(c);
                }
                keep = row_.size();
            }
            // The unquoted stretch (or what follows a closing quote), taken
            // in runs of the block.
            while (!whole && c >= 0 && !stop[c]) {
                put(c);
                size_t p = pos_;
                while (p < end_ && !stop[static_cast<unsigned char>(buf_[p])]) ++p;
                size_t n = p - pos_;
                size_t room = csv_max_cell > len_ ? csv_max_cell - len_ : 0;
                if (n > room) cutnow_ = true;
                size_t take = n < room ? n : room;
                row_.append(buf_.get() + pos_, take);
                len_ += take;
                pos_ = p;
                c = get();
            }
            while (row_.size() > keep &&
                   (row_.back() == ' ' || (row_.back() == '\t' && delim != '\t'))) {
                row_.pop_back();
                --len_;
            }
            if (c < 0 && error_) return csv_readerr;
            endcell();
            if (ends_.size() > static_cast<size_t>(csv_max_cells)) return csv_toowide;
            if (c == delim && !blanks) {
                c = get();
                continue;
            }
            if (blanks && (c == ' ' || c == '\t')) continue;
            // The end of the row: a line end or the end of the file.
            if (c == '\r') {
                c = get();
                if (c >= 0 && c != '\n') unget();
            }
            ++nextline_;
            break;
        }
        if (error_) return csv_readerr;
        bool empty = ends_.empty() || (ends_.size() == 1 && ends_[0] == 0 && !firstquoted);
        if (!empty) {
            // Blanks inside the quotes at either end go too (" 5 " is the
            // number 5, " NA " a missing mark).
            const bool tabs = delim != '\t';
            auto blank_at = [&](uint32_t i) { return row_[i] == ' ' || (tabs && row_[i] == '\t'); };
            uint32_t b = 0;
            for (uint32_t e : ends_) {
                uint32_t end = e & ~cut_bit, s = b, t = end;
                while (s < t && blank_at(s)) ++s;
                while (t > s && blank_at(t - 1)) --t;
                views_.push_back({row_.data() + s, t - s, (e & cut_bit) != 0});
                b = end;
            }
            return 1;
        }
    }
}

namespace {

// CELL with its decimal comma made a point in BUF; false when it has more
// than one comma or a point beside it (1.234,5 is no number here).
bool pointed(std::string_view cell, std::string* buf) {
    size_t comma = cell.find(',');
    if (comma == std::string_view::npos) return true;
    if (cell.find(',', comma + 1) != std::string_view::npos) return false;
    if (cell.find('.') != std::string_view::npos) return false;
    buf->assign(cell);
    (*buf)[comma] = '.';
    return true;
}

}  // namespace

cellkind csv_kind(std::string_view cell, bool decimal_comma, double* value) {
    if (csv_missing(cell)) return cell_missing;
    if (decimal_comma && cell.find(',') != std::string_view::npos) {
        std::string buf;
        if (!pointed(cell, &buf)) return cell_text;
        return raw_number(buf, value) ? cell_number : cell_text;
    }
    return raw_number(cell, value) ? cell_number : cell_text;
}

void csv_number_token(std::string_view cell, bool decimal_comma, std::string* out) {
    size_t at = out->size();
    out->append(cell);
    if (!decimal_comma) return;
    size_t comma = cell.find(',');
    if (comma != std::string_view::npos) (*out)[at + comma] = '.';
}
