// Raw data file reader. Tokens are found by a table of character classes and
// handed out as views into the block buffer; a token cut by the end of a
// block is moved to the front of the buffer before the next block is read
// behind it, so no token is ever copied except that one.
#include "data/rawfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/sys.h"

namespace {

enum : uint8_t { cls_token = 0, cls_space = 1, cls_end = 2 };

struct classes {
    uint8_t of[256];
    constexpr classes() : of() {
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) of[c] = cls_space;
        of[0x1A] = cls_end;  // Ctrl-Z, the end-of-file mark of DOS text files
    }
};

constexpr classes cls;

inline uint8_t class_of(char c) { return cls.of[static_cast<uint8_t>(c)]; }

}  // namespace

size_t rawfile_block = rawfile::block;

rawfile::rawfile() : rawfile(rawfile_block) {}

rawfile::rawfile(size_t size)
    : size_(size > 0 ? size : 1), buf_(new (std::nothrow) char[size_ + 1]) {
    // Without memory for its block the reader opens nothing (raw_nomem).
    if (buf_) buf_[0] = 0;
}

rawfile::~rawfile() { close(); }

int rawfile::close() {
    pos_ = end_ = 0;
    if (buf_) buf_[0] = 0;  // the sentinel of no data
    eof_ = error_ = skip_ = pending_ = slow_ = false;
    opensize_ = -1;
    held_.clear();
    next_ = 0;
    name_.clear();
    named_.clear();
    if (fd_ < 0) return 0;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : EOF;
}

// Keeps the bytes from KEEP on at the front of the buffer and reads behind
// them until the block is full or the file ends (a pipe or a device: until
// a read gives something). Returns -1 on a read error.
int rawfile::fill_from(size_t keep) {
    size_t left = end_ - keep;
    if (keep > 0 && left > 0) std::memmove(buf_.get(), buf_.get() + keep, left);
    pos_ -= keep;
    end_ = left;
    while (end_ < size_) {
        long got = dev_read(fd_, buf_.get() + end_, size_ - end_);
        if (got < 0) {
            error_ = true;
            buf_[end_] = 0;
            return -1;
        }
        if (got == 0) {
            if (shrunk()) {
                error_ = true;
                buf_[end_] = 0;
                return -1;
            }
            eof_ = true;
            break;
        }
        end_ += static_cast<size_t>(got);
        // A pipe or a device gives what it has: that is used at once, so
        // that a slow source shows its header and its records as they
        // come, rather than after a whole block.
        if (opensize_ < 0) break;
    }
    buf_[end_] = 0;
    return 0;
}

// The first line into OUT: at most MAX characters of it are kept, and the
// line ends at its line end or after raw_line_bound bytes, so that a file
// without line ends (a device that never ends) is not read on and on.
int rawfile::line(char* out, size_t max) {
    size_t kept = 0;  // one more than MAX is kept, to see a CR before the LF
    size_t len = 0;
    bool any = false;
    while (len < raw_line_bound) {
        if (pos_ == end_) {
            if (eof_) break;
            if (fill_from(end_) < 0) return raw_readerr;
            if (pos_ == end_) break;
        }
        char c = buf_[pos_++];
        any = true;
        if (c == '\n') break;
        if (kept < max + 1) out[kept++] = c;
        ++len;
    }
    if (!any) return raw_noheader;
    if (len == kept && kept > 0 && out[kept - 1] == '\r') --kept;
    if (kept > max) kept = max;
    out[kept] = 0;
    return raw_ok;
}

std::unique_ptr<rawfile>& rawfile::kept() {
    static std::unique_ptr<rawfile> reader;
    return reader;
}

// Moves the open file of FROM, with all that has been read of it, to this
// reader (closed); FROM is left closed.
void rawfile::take(rawfile* from) {
    close();
    fd_ = from->fd_;
    from->fd_ = -1;
    opensize_ = from->opensize_;
    std::swap(size_, from->size_);
    std::swap(buf_, from->buf_);
    pos_ = from->pos_;
    end_ = from->end_;
    eof_ = from->eof_;
    error_ = from->error_;
    skip_ = from->skip_;
    pending_ = from->pending_;
    slow_ = from->slow_;
    held_.swap(from->held_);
    next_ = from->next_;
    name_.swap(from->name_);
    head_ = from->head_;
    kind_ = from->kind_;
    named_.swap(from->named_);
    dev_ = from->dev_;
    ino_ = from->ino_;
    from->close();
}

int rawfile::begin(const char* name, rawhead* head, countsline kind) {
    close();
    if (std::unique_ptr<rawfile>& k = kept(); k) {
        struct stat st;
        const bool same = k->name_ == name && k->kind_ == kind && buf_ &&
                          sys_stat(dev_path(name).c_str(), &st) == 0 &&
                          static_cast<uint64_t>(st.st_dev) == k->dev_ &&
                          static_cast<uint64_t>(st.st_ino) == k->ino_;
        if (same) {
            take(k.get());
            k.reset();
            *head = head_;
            return raw_ok;
        }
        k.reset();
    }
    int rc = begin_fd(dev_open_read(name), head, kind);
    if (rc == raw_ok && opensize_ < 0) {
        struct stat st;
        if (sys_fstat(fd_, &st) == 0) {
            name_ = name;
            head_ = *head;
            kind_ = kind;
            dev_ = static_cast<uint64_t>(st.st_dev);
            ino_ = static_cast<uint64_t>(st.st_ino);
        }
    }
    return rc;
}

int rawfile::park() {
    // What cannot be handed out again as it was read (a read that failed,
    // an over-long token half skipped) is not kept.
    if (fd_ < 0 || name_.empty() || error_ || skip_) return close();
    // The names given, then what was read ahead and not yet given.
    std::vector<std::string> again;
    again.swap(named_);
    for (size_t i = next_; i < held_.size(); ++i) again.push_back(std::move(held_[i]));
    std::unique_ptr<rawfile> k(new (std::nothrow) rawfile(size_t{1}));
    if (!k) return close();
    k->take(this);
    k->held_.swap(again);
    k->next_ = 0;
    k->pending_ = !k->held_.empty();
    k->slow_ = k->pending_ || k->skip_;
    kept() = std::move(k);
    return 0;
}

int rawfile::begin_fd(int fd, rawhead* head, countsline kind) {
    close();
    *head = rawhead{};
    if (!buf_) {
        if (fd >= 0) ::close(fd);
        return raw_nomem;
    }
    fd_ = fd;
    if (fd_ < 0) return raw_cantopen;
    struct stat st;
    if (sys_fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) opensize_ = st.st_size;
    // A name that opens but cannot be read (a directory) is no file to use.
    if (fill_from(0) < 0) {
        close();
        return raw_cantopen;
    }
    // The header is read in the file's UTF-8 and kept in the code page, one
    // byte a character, cut to raw_header_len characters.
    char text[raw_header_len * 4 + 2];
    int rc = line(text, raw_header_len * 4);
    if (rc != raw_ok) {
        close();
        return rc;
    }
    cp437_from_utf8(text);
    std::strncpy(head->header, text, raw_header_len);
    head->header[raw_header_len] = 0;
    std::string_view tok;
    int64_t* counts[] = {&head->cases, &head->nvars};
    for (int64_t* count : counts) {
        int t = token(&tok);
        if (t < 0) {
            close();
            return raw_readerr;
        }
        if (t != 1 || !raw_integer(tok, count)) {
            close();
            return raw_badcounts;
        }
    }
    int t = token(&tok);
    if (t != 1) {
        close();
        return t < 0 ? raw_readerr : raw_badcounts;
    }
    head->type = tok[0];
    if (kind == summary_counts) return raw_ok;
    t = token(&tok);
    if (t < 0 || t == 2) {
        // A token longer than the block is no code read whole, nor a name.
        close();
        return t < 0 ? raw_readerr : raw_badcounts;
    }
    if (t == 1) {
        if (raw_number(tok, &head->missing_code)) {
            head->has_code = true;
        } else {
            held_.assign(1, std::string(tok));
            next_ = 0;
            pending_ = slow_ = true;
        }
    }
    return raw_ok;
}

int rawfile::token(std::string_view* tok) {
    if (pending_) {
        // The tokens stay in held_ until the reader closes: the view of
        // each is valid until the next call, as the caller expects.
        *tok = held_[next_++];
        pending_ = next_ < held_.size();
        slow_ = pending_ || skip_;
        return 1;
    }
    if (error_) return -1;
    if (fd_ < 0) return 0;
    while (skip_) {
        while (pos_ < end_ && class_of(buf_[pos_]) == cls_token) ++pos_;
        if (pos_ < end_ || eof_) {
            skip_ = slow_ = false;
            break;
        }
        if (fill_from(end_) < 0) return -1;
    }
    for (;;) {
        while (pos_ < end_ && class_of(buf_[pos_]) == cls_space) ++pos_;
        if (pos_ < end_) break;
        if (eof_) return 0;
        if (fill_from(end_) < 0) return -1;
    }
    if (class_of(buf_[pos_]) == cls_end) {
        pos_ = end_;
        eof_ = true;
        return 0;
    }
    size_t start = pos_;
    for (;;) {
        while (pos_ < end_ && class_of(buf_[pos_]) == cls_token) ++pos_;
        if (pos_ < end_ || eof_) break;
        if (start == 0 && end_ == size_) {
            // One token fills the whole block: the caller gets its first
            // block and learns that it is not whole; the rest is skipped.
            skip_ = slow_ = true;
            *tok = std::string_view(buf_.get(), pos_);
            return 2;
        }
        if (fill_from(start) < 0) return -1;
        start = 0;
    }
    *tok = std::string_view(buf_.get() + start, pos_ - start);
    return 1;
}

int rawfile::record(int n, const int16_t* map, double* out) {
    // Most values lie whole in the block: the blanks before one are stepped
    // over up to the sentinel behind the data, and from_chars finds where it
    // ends. It is taken when white space (or the end-of-file mark) follows
    // and it is finite (from_chars also reads inf and nan); a value that
    // reaches the sentinel may go on in the next block.
    const char* const b = buf_.get();
    const char* e = b + end_;
    const char* p = b + pos_;
    bool slow = slow_;
    for (int i = 0; i < n; ++i) {
        double v;
        while (class_of(*p) == cls_space) ++p;
        if (!slow) {
            auto r = std::from_chars(p, e, v);
            if (r.ec == std::errc() && class_of(*r.ptr) != cls_token && std::isfinite(v)) {
                p = r.ptr;
                if (map[i] >= 0) out[map[i]] = v;
                continue;
            }
        }
        {
            // A value cut by the end of the block, a leading +, the end of
            // the data, or a token that is no number.
            pos_ = static_cast<size_t>(p - b);
            std::string_view tok;
            int t = token(&tok);
            if (t <= 0) return t;
            if (t == 2 || !raw_number(tok, &v)) return -2;
            e = b + end_;
            p = b + pos_;
            slow = slow_;
        }
        if (map[i] >= 0) out[map[i]] = v;
    }
    pos_ = static_cast<size_t>(p - b);
    return 1;
}

int rawfile::names(int count, char (*names)[raw_name_len + 1], bool* failed) {
    if (failed) *failed = false;
    std::string_view tok;
    for (int i = 0; i < count; ++i) {
        int t = token(&tok);
        if (t != 1) {
            if (failed && t < 0) *failed = true;
            return i;
        }
        raw_name(tok, names[i]);
        // A pipe's names are given again to the reader that takes it over.
        if (!name_.empty()) named_.emplace_back(tok);
    }
    return count;
}

bool raw_out_of_range(const char* b, const char* e, double* value) {
    // Too large is no value; too small for a double is 0 (or a subnormal),
    // as strtod gives it. The program keeps LC_NUMERIC at "C", so strtod
    // reads the point as from_chars does.
    std::string s(b, e);
    double v = std::strtod(s.c_str(), nullptr);
    if (!(v < 1.0 && v > -1.0)) return false;
    *value = v;
    return true;
}

bool raw_integer(std::string_view tok, int64_t* value) {
    const char* b = tok.data();
    const char* e = b + tok.size();
    if (b < e && *b == '+') {
        ++b;
        if (b < e && *b == '-') return false;
    }
    int64_t v;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e) return false;
    *value = v;
    return true;
}

bool rawfile::shrunk() const {
    struct stat st;
    return opensize_ >= 0 && sys_fstat(fd_, &st) == 0 && st.st_size < opensize_;
}

int64_t rawfile::tell() const {
    if (fd_ < 0 || slow_) return -1;
    off_t at = lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return -1;
    return static_cast<int64_t>(at) - static_cast<int64_t>(end_ - pos_);
}

void raw_name(std::string_view tok, char* slot) {
    std::string name = cp437_from_utf8(tok);
    size_t n = name.size() < raw_name_len ? name.size() : raw_name_len;
    std::memcpy(slot, name.data(), n);
    slot[n] = 0;
}
