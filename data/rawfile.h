// The raw data file format, read fast. The file comes in blocks of 1 MiB and
// is cut into white-space separated tokens where it lies in the block; numbers
// are converted with std::from_chars, which also finds where a number ends,
// so that the bytes of a value are looked at once. This unit neither draws nor reads keys:
// the dialogs and the data pass of data/raw.h are built on it.
//
// Layout: a header line (LF or CR LF), then, after any blank lines, the
// counts line "cases variables type [missing-code]", then the variable names,
// then the values, case after case; after the header, line ends are white
// space like blanks and tabs.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/rawlayout.h"

// The first records of a raw data file.
struct rawhead {
    char header[raw_header_len + 1] = {};  // the first line without its line end
    int64_t cases = 0;                     // the number the file claims (informational)
    int64_t nvars = 0;                     // variables per case
    char type = 0;                         // first character of the type token
    bool has_code = false;                 // the counts line names a missing-data code
    double missing_code = 0.0;             // that code, when has_code
};

// Results of rawfile::begin.
enum {
    raw_ok = 0,
    raw_cantopen = -1,   // the file does not open, or is no file that can be read
    raw_noheader = -2,   // not even a header line
    raw_badcounts = -3,  // the counts line lacks a field, or a count is not an integer
    raw_readerr = -4,    // a read failed
    raw_nomem = -5,      // no memory for the reader's block
};

// Which counts line a file has: "cases variables R [code]" or, in a
// summary data file, "cases variables S".
enum countsline { raw_counts, summary_counts };

// The block size of the readers that rawfile() makes: rawfile::block unless
// a test or fuzz target running whole programs in process lowers it.
extern size_t rawfile_block;

// A raw data file open for reading.
class rawfile {
public:
    static constexpr size_t block = size_t{1} << 20;

    // A reader with blocks of rawfile_block bytes.
    rawfile();
    // A reader with blocks of SIZE bytes (at least 1): the tests and the
    // fuzz targets cut files at many more places this way.
    explicit rawfile(size_t size);
    ~rawfile();
    rawfile(const rawfile&) = delete;
    rawfile& operator=(const rawfile&) = delete;

    // Opens the DOS file NAME (through dev_open_read: a named pipe is waited
    // for with Ctrl-C working) and reads its header line and counts line
    // into HEAD. The header keeps its first raw_header_len characters; a
    // line longer than raw_line_bound bytes ends there, and what follows is
    // read as the counts line. Returns raw_ok, or one of the failures above (the
    // file is closed again then). In a raw data file's counts line a fourth
    // field that is not wholly a number is no missing-data code: it stays to
    // be read as the first name. A summary data file's counts line has no
    // code (KIND summary_counts): its fourth field is always the first name.
    //
    // A pipe or a device can be read only once: a reader that park() has
    // kept is taken over here when NAME still leads to it and KIND is the
    // one it was begun with, going on where it stands, with the header it
    // read in HEAD and the names it gave handed out again first. Any other
    // kept reader is closed then.
    int begin(const char* name, rawhead* head, countsline kind = raw_counts);

    // The same for the descriptor FD, open for reading (a file named on a
    // command line), which the reader then owns and closes; a negative FD
    // gives raw_cantopen.
    int begin_fd(int fd, rawhead* head, countsline kind = raw_counts);

    // The next white-space separated token in *TOK, valid until the next
    // call: 1, 0 at the end of the data, -1 when a read failed, 2 for a token
    // longer than the block, of which *TOK holds the first block and whose
    // rest is skipped by the next call. A DOS end-of-file mark (Ctrl-Z) ends
    // the data as it did in DOS text files.
    int token(std::string_view* tok);

    // Reads one case of N values: value i goes to OUT[MAP[i]] when MAP[i]
    // is not negative. Returns 1 for a complete case, 0 at the end of the
    // data (a case cut short there is dropped), -1 when a read failed, -2
    // when a value is not a number (or longer than the block: not read whole,
    // it could only be read as another number).
    int record(int n, const int16_t* map, double* out);

    // Reads COUNT variable names into NAMES (slots of raw_name_len + 1
    // bytes; a longer name keeps its first raw_name_len characters).
    // Returns the number of names read: COUNT, or fewer when the file ended,
    // a token was longer than the block or a read failed (then *FAILED is
    // set when FAILED is given).
    int names(int count, char (*names)[raw_name_len + 1], bool* failed = nullptr);

    // Closes the file: 0, or EOF when closing reported an error.
    int close();

    // Ends this reader's use of the file. A regular file is closed as
    // close() does; a pipe or a device begun by name is kept open for the
    // next begin() of that name in this run (one reader is kept at a time:
    // an older one is closed). Returns what close() would.
    int park();

    bool isopen() const { return fd_ >= 0; }

    // Where in the file the next token would be looked for, so that a pass
    // may read the rest itself with pread on descriptor(); -1 when that is
    // not known (no file that can seek, or a token is held or half skipped).
    int64_t tell() const;
    int descriptor() const { return fd_; }

    // True when the file is a regular file that is now shorter than it was
    // when it was opened: it was cut while it was read, so what was read of
    // it is not the file. A read that meets the end of such a file fails.
    bool shrunk() const;

    // The most bytes of the first line read for the header.
    static constexpr size_t raw_line_bound = 4096;

private:
    int fill_from(size_t keep);
    int line(char* out, size_t max);
    void take(rawfile* from);
    static std::unique_ptr<rawfile>& kept();

    int fd_ = -1;
    int64_t opensize_ = -1;        // a regular file's size when opened, else -1
    size_t size_ = block;          // bytes of a block
    std::unique_ptr<char[]> buf_;  // size_ bytes and a sentinel (0) behind the data
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    bool error_ = false;
    bool skip_ = false;  // the rest of an over-long token is still to be skipped
    bool pending_ = false;
    bool slow_ = false;  // skip_ or pending_: record() must go through token()
    std::vector<std::string> held_;  // tokens read ahead and given back,
    size_t next_ = 0;                // of which the next to give (pending_)
    // A pipe or a device begun by name, which park() may keep: its name,
    // what begin() read, the names handed out, and the file it is.
    std::string name_;
    rawhead head_;
    countsline kind_ = raw_counts;
    std::vector<std::string> named_;
    uint64_t dev_ = 0, ino_ = 0;
};

// True when TOK is wholly a decimal number: an optional sign (a leading +
// accepted), digits with an optional decimal point, an optional exponent.
// inf, nan, hexadecimal and numbers beyond the range of a double are not
// numbers; a number too small for a double reads as 0.
inline bool raw_number(std::string_view tok, double* value);

// True when TOK is plainly a number: an optional minus, digits with an
// optional point, no exponent, at most 300 bytes (so within the range of a
// double). raw_number takes every such token; it needs no conversion to
// be known as a number, and reads back as the double it is read as.
inline bool raw_plain(std::string_view tok) {
    size_t n = tok.size();
    if (n == 0 || n > 300) return false;
    size_t i = tok[0] == '-' ? 1 : 0;
    size_t digits = 0;
    while (i < n && tok[i] >= '0' && tok[i] <= '9') ++i, ++digits;
    if (i < n && tok[i] == '.') {
        ++i;
        while (i < n && tok[i] >= '0' && tok[i] <= '9') ++i, ++digits;
    }
    return i == n && digits > 0;
}

// The rare case of raw_number: a number out of the range of a double.
bool raw_out_of_range(const char* b, const char* e, double* value);

inline bool raw_number(std::string_view tok, double* value) {
    const char* b = tok.data();
    const char* e = b + tok.size();
    if (b < e && *b == '+') {
        ++b;
        if (b < e && *b == '-') return false;
    }
    // from_chars also takes inf, infinity and nan: a number starts with a
    // digit or a point after its sign.
    const char* d = (b < e && *b == '-') ? b + 1 : b;
    if (d == e || !((*d >= '0' && *d <= '9') || *d == '.')) return false;
    auto r = std::from_chars(b, e, *value);
    if (r.ptr != e) return false;
    if (r.ec == std::errc()) return true;
    return r.ec == std::errc::result_out_of_range && raw_out_of_range(b, e, value);
}

// The name token TOK (UTF-8, or bytes of the PC) into SLOT (raw_name_len
// + 1 bytes) as the programs hold it: in the code page, cut to
// raw_name_len characters.
void raw_name(std::string_view tok, char* slot);

// True when TOK is wholly a decimal integer (a leading + accepted) within 64
// bits.
bool raw_integer(std::string_view tok, int64_t* value);
