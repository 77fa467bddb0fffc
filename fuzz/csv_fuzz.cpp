// The delimited text reader over any bytes: the first byte chooses the
// dialect (comma, semicolon, tab, blanks, one cell a line) and a block of 1
// to 52 bytes; the rows read in those blocks must be the rows read with the
// whole file in one block (cells, cut cells, lines, how the reading ends),
// so that a row read where it lies and a row put together across blocks
// agree. The dialect found from the file is looked for as well.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "fuzz/fuzz.h"
#include "modules/import/csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char delims[] = {',', ';', '\t', ' ', 0};
    csvdialect d;
    d.delim = delims[data[0] % 5];
    d.decimal_comma = d.delim == ';';
    size_t blk = 1 + data[0] / 5;
    std::string path = fuzz_file("in.csv", data + 1, size - 1);
    int fa = open(path.c_str(), O_RDONLY);
    int fb = open(path.c_str(), O_RDONLY);
    FUZZ_CHECK(fa >= 0 && fb >= 0, "cannot open %s", path.c_str());
    csvreader a(blk), b(size + 1);
    FUZZ_CHECK(a.start(fa) == 0 && b.start(fb) == 0, "start failed");
    csv_detect(b.sample());
    a.use(d);
    b.use(d);
    for (int row = 0;; ++row) {
        int ra = a.next(), rb = b.next();
        FUZZ_CHECK(ra == rb, "row %d: %d in blocks of %zu, %d whole", row, ra, blk, rb);
        if (ra != 1) {
            if (ra == csv_openquote)
                FUZZ_CHECK(a.quoteline() == b.quoteline(), "row %d: quote lines differ", row);
            break;
        }
        FUZZ_CHECK(a.cells() == b.cells(), "row %d: %d cells, %d whole", row, a.cells(), b.cells());
        FUZZ_CHECK(a.line() == b.line(), "row %d: line %lld, %lld whole", row,
                   static_cast<long long>(a.line()), static_cast<long long>(b.line()));
        for (int i = 0; i < a.cells(); ++i) {
            FUZZ_CHECK(a.cell(i) == b.cell(i), "row %d cell %d differs", row, i);
            FUZZ_CHECK(a.cut(i) == b.cut(i), "row %d cell %d: cut differs", row, i);
            FUZZ_CHECK(a.cell(i).size() <= csv_max_cell, "row %d cell %d too long", row, i);
        }
    }
    close(fa);
    close(fb);
    return 0;
}
