// Delimited text as spreadsheets and statistics programs write it: rows of
// cells split by a comma, a semicolon, a tab or runs of blanks, a cell
// "quoted" where it holds the delimiter, a quote ("") or a line end, an
// optional UTF-8 byte-order mark, LF or CR LF line ends. The reader goes
// through the file once in blocks and keeps one row at a time, so any
// length of file reads in the same memory; the cells of a row are views
// into it, their quotes already taken off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the cells of a row are split.
struct csvdialect {
    char delim = ',';            // ',' ';' '\t', ' ' for runs of blanks, 0 for one cell a line
    bool decimal_comma = false;  // numbers may be written 1,5 (semicolon files)
};

// The dialect of a file whose first bytes are SAMPLE (whole lines; a last
// line cut short is not looked at unless it is the only one): the one of
// tab, semicolon and comma that splits every line outside quotes into the
// same number of cells, in that order of preference; else the one found on
// most lines; else runs of blanks when a line holds blanks between cells;
// else one cell a line. A semicolon file reads numbers with a decimal comma.
csvdialect csv_detect(std::string_view sample);

// The longest cell kept (a longer one is cut, and is text), and the most
// cells a row may have.
constexpr size_t csv_max_cell = 1024;
constexpr int csv_max_cells = 10000;

// Results of csvreader::next besides a row (1) and the end (0).
enum {
    csv_readerr = -1,    // a read failed (errno)
    csv_openquote = -2,  // the file ends inside a quoted cell
    csv_toowide = -3,    // a row of more than csv_max_cells cells
};

class csvreader {
public:
    // A reader with blocks of BLOCK bytes (at least 4, so that the first
    // block holds a byte-order mark whole).
    explicit csvreader(size_t block = size_t{1} << 20);

    // Starts reading FD, from where it stands, and reads its first block
    // (the byte-order mark dropped). When COPY is not negative, every byte
    // read is also written to that descriptor (a pipe read twice).
    // Returns 0, or csv_readerr.
    int start(int fd, int copy = -1);

    // The bytes of the first block, for csv_detect.
    std::string_view sample() const;

    void use(const csvdialect& d);
    const csvdialect& dialect() const { return dialect_; }

    // Reads the next row that is not blank: 1, 0 at the end, or one of the
    // failures above. Blank lines are skipped.
    int next();

    int cells() const { return static_cast<int>(views_.size()); }
    std::string_view cell(int i) const {
        const cellref& c = views_[static_cast<size_t>(i)];
        return std::string_view(c.p, c.n);
    }
    // The cell was longer than csv_max_cell bytes and is cut.
    bool cut(int i) const { return views_[static_cast<size_t>(i)].cut; }
    // The line of the file on which the row starts (from 1).
    int64_t line() const { return rowline_; }
    // The line of the file at which a quoted cell opened, after csv_openquote.
    int64_t quoteline() const { return quoteline_; }

private:
    // A row that lies whole in the block and holds no quote, split where
    // it lies: 1, 0 for a blank line (passed over), -1 when the row is left
    // to the full reader.
    int quick();
    int fill();
    int get() {
        if (pos_ < end_) return static_cast<unsigned char>(buf_[pos_++]);
        return fill() ? static_cast<unsigned char>(buf_[pos_++]) : -1;
    }
    void unget() { --pos_; }
    void put(int c) {
        if (len_ < csv_max_cell)
            row_.push_back(static_cast<char>(c)), ++len_;
        else
            cutnow_ = true;
    }
    void endcell() {
        ends_.push_back(static_cast<uint32_t>(row_.size()) | (cutnow_ ? cut_bit : 0));
        len_ = 0;
        cutnow_ = false;
    }

    int fd_ = -1;
    int copy_ = -1;
    size_t size_;
    std::unique_ptr<char[]> buf_;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t first_ = 0;  // bytes of the first block, for sample()
    size_t bom_ = 0;    // bytes of the byte-order mark at its start
    bool eof_ = false;
    bool error_ = false;
    csvdialect dialect_;
    bool stop_[256] = {};
    std::string row_;  // the cells of the row, one after another
    static constexpr uint32_t cut_bit = 0x80000000u;
    std::vector<uint32_t> ends_;  // where each cell ends in row_, cut_bit for a cut one
    // The cells of the row: in the block where the row lies whole in it
    // and has no quotes, else in row_.
    struct cellref {
        const char* p;
        uint32_t n;
        bool cut;
    };
    std::vector<cellref> views_;
    size_t len_ = 0;  // bytes of the cell being read
    bool cutnow_ = false;
    int64_t nextline_ = 1;  // the line the next byte is on
    int64_t rowline_ = 0;
    int64_t quoteline_ = 0;
};

// What a cell holds.
enum cellkind { cell_missing, cell_number, cell_text };

// True for a cell that marks a missing value: empty, NA, N/A, NaN, "." or
// "?", in any case.
inline bool csv_missing(std::string_view cell);

// Classifies CELL and, for a number, sets *VALUE. A number is what a raw
// data file reads as one (Inf and the like are text); with DECIMAL_COMMA a
// number may have one comma in place of its point.
cellkind csv_kind(std::string_view cell, bool decimal_comma, double* value);

// A number cell as a raw data file token: the cell itself, or with
// DECIMAL_COMMA its comma made a point. Appends it to OUT.
void csv_number_token(std::string_view cell, bool decimal_comma, std::string* out);

inline bool csv_missing(std::string_view s) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    switch (s.size()) {
        case 0:
            return true;
        case 1:
            return s[0] == '.' || s[0] == '?';
        case 2:
            return up(s[0]) == 'N' && up(s[1]) == 'A';
        case 3:
            return (up(s[0]) == 'N' && s[1] == '/' && up(s[2]) == 'A') ||
                   (up(s[0]) == 'N' && up(s[1]) == 'A' && up(s[2]) == 'N');
        default:
            return false;
    }
}
