// Encryption of text files with a code key (option B): encode a text file,
// decode an encrypted file back into text, and view one deciphered on
// screen. The cipher itself is in cipher_line.
//
// Encoding never loses a source: a source holding characters that would not
// come back from decoding is refused before anything is written, and the
// source is offered for obliteration only after the encrypted file has been
// written completely and read back as the source, line for line.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/ask.h"
#include "frame/dos.h"
#include "frame/keys.h"
#include "frame/outfile.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/toolbox/cipher_line.h"
#include "modules/toolbox/toolbox.h"

namespace {

// The six texts of a file name screen, for screen lines 2, 3, 5, 6, 7, 9.
using nametexts = const char* const[6];

constexpr nametexts encode_in = {
    " Please enter the Drive\\Path\\Filename of ", " the file you wish to ENCRYPT.           ",
    " Example:  The filename is  LETTER.TXT   ",   " and it is stored on a disk you have put ",
    " in Drive B.  Thus, you would enter      ",   "    B:LETTER.TXT <cr>                    "};
constexpr nametexts encode_out = {
    " Please enter the Drive\\Path\\Filename  ", " of the encrypted output file.",
    " Example:  The filename is  LETTER.ENC",    " and you wish to store it on a disk in",
    " Drive B.  Thus, you would enter",          "    B:LETTER.ENC <cr>"};
constexpr nametexts decode_in = {
    " Please enter the Drive\\Path\\Filename of ", " the file you wish to DECODE.",
    " Example:  The filename is  LETTER.ENC",      " and it is stored on a disk you have put",
    " in Drive B.  Thus, you would enter",         "    B:LETTER.ENC <cr>"};
constexpr nametexts decode_out = {
    " Please enter the Drive\\Path\\Filename  ", " of the decoded output file.",
    " Example:  The filename is  LETTER.TXT",    " and you wish to store it on a disk in",
    " Drive B.  Thus, you would enter",          "    B:LETTER.TXT <cr>"};

// Asks for a file name into NAME (56 bytes). Returns 0, or -1 for F10.
int askname(const nametexts& texts, int attr, char* name) {
    static const int rows[6] = {2, 3, 5, 6, 7, 9};
    clearlines();
    for (int i = 0; i < 6; ++i) setline(rows[i], texts[i]);
    clearscreen(0x0E);
    window(2, attr, 4, 8, 10);
    statusline(0x30, 2, 0, 11);
    locate(18, 8);
    getentry(name, 55);
    return name[0] == '*' ? -1 : 0;
}

void samename() {
    static const char* const lines[] = {"", " You cannot use the same name for ",
                                        " both the input and output files.",
                                        " Please re-enter your file names.", ""};
    askwindow(lines, {.attr = 0x2F, .top = 4, .left = 8});
}

// A window of lines 2 to 1 + N with NAME below it, then a wait.
void notice(const char* const* lines, int n, int attr, const char* name) {
    clearlines();
    for (int i = 0; i < n; ++i) setline(i + 2, lines[i]);
    clearscreen(0);
    window(2, attr, 4, 8, n + 2);
    putat(0x0E, n + 9, 8, name);
    statusline(0x30, 0, 1, 1);
}

void readfailed(const char* name) {
    static const char* const lines[] = {" Your input file shown below could ",
                                        " not be read.  Nothing has been    ", " stored. "};
    notice(lines, 3, 0x4F, name);
}

// A yes/no question of two lines with NAME below it. True for Y or y.
bool askyes(const char* l2, const char* l3, const char* name) {
    clearlines();
    setline(2, l2);
    setline(3, l3);
    clearscreen(0);
    window(2, 0x4F, 4, 8, 4);
    putat(0x0E, 12, 8, name);
    int key = statusline(0x30, 0, 1, 4);
    return key == 'y' || key == 'Y';
}

// True when NAME does not exist yet or the user agrees to write over it.
bool overwrite_ok(const char* name) {
    FILE* f = dosopen(name, "r");
    if (!f) return true;
    std::fclose(f);
    return askyes(" You already have an output file shown below. ",
                  " Do you wish to write over it?", name);
}

// The encoder's key, visible as typed, at least 5 characters, confirmed.
// Returns 0, or -1 for F10.
int askkey_visible(char* key) {
    for (;;) {
        static const char* const lines[] = {"",
                                            " Please enter a code  key of ",
                                            " 5 to 15 characters. Be sure",
                                            " to record and store it in a",
                                            " safe place.",
                                            ""};
        askwindow(lines, {.attr = 0x1F,
                          .top = 4,
                          .left = 8,
                          .clear = 0x0E,
                          .hints = 2,
                          .wait = 0,
                          .prompt = 11});
        locate(14, 8);
        getentry(key, 15);
        if (key[0] == '*') return -1;
        if (std::strlen(key) < 5) {
            static const char* const tooshort[] = {"", " You must use at least 5 characters ",
                                                   " in your code key.", ""};
            askwindow(tooshort, {.attr = 0x1F, .top = 4, .left = 8});
            continue;
        }
        if (askyes(" Here is the code key that you ", " entered.  Is it correct?", key)) return 0;
    }
}

// The decoder's key, typed on black so that it cannot be seen; any length.
// Returns 0, or -1 for F10.
int askkey_hidden(char* key, int row, int col) {
    static const char* const lines[] = {"",
                                        " Please enter the code key which ",
                                        " will decode your file.",
                                        "",
                                        " You will not be able to see it",
                                        " as you enter it, but it really",
                                        " is being received.",
                                        ""};
    askwindow(lines, {.attr = 0x1F, .top = 4, .left = 8, .hints = 2, .wait = 0, .prompt = 11});
    locate(row, col);
    getentry(key, 15);
    return key[0] == '*' ? -1 : 0;
}

void created(const char* l2, const char* l3, const char* name) {
    const char* const lines[] = {l2, l3, " the file shown below."};
    clearlines();
    for (int i = 0; i < 3; ++i) setline(i + 2, lines[i]);
    clearscreen(0);
    window(2, 0x1F, 4, 8, 5);
    putat(0x0E, 12, 8, name);
    statusline(0x30, 0, 1, 1);
}

void refused(long line, const char* name) {
    char l3[48];
    std::snprintf(l3, sizeof l3, " encrypted: line %ld holds a character ", line);
    const char* const lines[] = {
        " Your source file shown below cannot be ", l3,
        " that would not come back from decoding ", " (a tab or other control code, or an ",
        " accented or other non-ASCII letter). ",   " Nothing has been written. "};
    notice(lines, 6, 0x4F, name);
}

// Rewrites the source as lower-case x, as long as its longest line and one
// time more than it has lines, then deletes it. Returns 0, or -1 when any
// step failed.
int obliterate(const char* name, const plainscan_result& scan) {
    std::string text(static_cast<size_t>(scan.longest), 'x');
    FILE* f = dosopen(name, "w");
    if (!f) return -1;
    bool failed = false;
    for (long i = 0; i <= scan.pieces && !failed; ++i)
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size())
            failed = true;
    if (dosclose(f) != 0) failed = true;
    if (dosremove(name) != 0) failed = true;
    return failed ? -1 : 0;
}

// The steps of encoding after the names and the key: refuse a source that
// cannot come back, write, read back, offer obliteration.
// SRC is the source IN, open for reading; it is closed here.
void encode_file(FILE* src, const char* in, const char* out, const char* key) {
    uint32_t kn = keynumber(key);
    plainscan_result scan;
    int rc = plainscan(src, &scan);
    if (rc != 0) {
        std::fclose(src);
        if (rc < 0)
            readfailed(in);
        else
            refused(scan.badline, in);
        return;
    }
    std::rewind(src);
    outfile dst;
    if (out_open(&dst, out, false) != 0) {
        std::fclose(src);
        outfile_failed(out);
        return;
    }
    rc = encipher_file(kn, src, dst.f);
    bool readerr = std::ferror(src) != 0;
    std::fclose(src);
    if (rc != 0 || out_finish(&dst) != 0) {
        out_close(&dst, false);
        if (readerr)
            readfailed(in);
        else
            outfile_failed(out);
        return;
    }
    std::string written = out_readback(&dst);
    if (written.empty()) {
        // The printer, a device or a pipe: what went there cannot be read
        // back, so the source cannot be let go.
        if (out_close(&dst, true) != 0) {
            outfile_failed(out);
            return;
        }
        static const char* const printer[] = {" Your ENCRYPTED file was sent to the  ",
                                              " printer.  It cannot be read back, so ",
                                              " your source file stays as it was.    "};
        static const char* const device[] = {" Your ENCRYPTED file was sent to a    ",
                                             " device.  It cannot be read back, so  ",
                                             " your source file stays as it was.    "};
        notice(isprinter(out) ? printer : device, 3, 0x1F, in);
        return;
    }
    // Read the written file back before it takes its name: only a file that
    // gives the source again is kept and lets the source go. One that does
    // not is removed, and a file it was to replace stays.
    rc = -1;
    src = dosopen(in, "r");
    FILE* enc = out_reopen(written);
    if (src && enc) rc = cipher_verify(kn, src, enc);
    if (src) std::fclose(src);
    if (enc) std::fclose(enc);
    if (rc != 0) {
        out_close(&dst, false);
        static const char* const lines[] = {
            " Your ENCRYPTED file did not decode    ", " back to your source file exactly, so ",
            " it has not been kept.  Your source   ", " file shown below stays as it was.    "};
        notice(lines, 4, 0x4F, in);
        return;
    }
    if (out_close(&dst, true) != 0) {
        outfile_failed(out);
        return;
    }
    created(" Your ENCRYPTED file has been created ", " and stored for you.  It is stored in", out);
    if (!askyes(" Do you want to obliterate the ", " source file shown below?", in)) return;
    clearscreen(0);
    pleasewait(8, 80);
    putat(0x0E, 15, 23, "I am obliterating your source file");
    if (obliterate(in, scan) != 0) {
        static const char* const lines[] = {" Your source file shown below could  ",
                                            " not be obliterated completely.  It  ",
                                            " may still be on the disk. "};
        notice(lines, 3, 0x4F, in);
    }
}

void encode() {
    char in[56], out[56], key[16];
    for (;;) {
        if (askname(encode_in, 0x4F, in) != 0) return;
        if (askname(encode_out, 0x1F, out) != 0) return;
        if (samefile(in, out)) {
            samename();
            continue;
        }
        if (askkey_visible(key) != 0) return;
        if (!overwrite_ok(out)) continue;
        clearscreen(0);
        pleasewait(8, 80);
        putat(0x0E, 15, 27, "I am encrypting your file.");
        FILE* src = dosopen(in, "r");
        if (!src) {
            nofilehelp();
            continue;
        }
        encode_file(src, in, out, key);
        return;
    }
}

void decode() {
    char in[56], out[56], key[16];
    for (;;) {
        if (askname(decode_in, 0x4F, in) != 0) return;
        if (askname(decode_out, 0x1F, out) != 0) return;
        if (samefile(in, out)) {
            samename();
            continue;
        }
        if (askkey_hidden(key, 16, 8) != 0) return;
        if (!overwrite_ok(out)) continue;
        clearscreen(0);
        pleasewait(8, 80);
        putat(0x0E, 15, 28, "I am decoding your file.");
        uint32_t kn = keynumber(key);
        FILE* src = dosopen(in, "rb");
        if (!src) {
            nofilehelp();
            continue;
        }
        outfile dst;
        if (out_open(&dst, out, false) != 0) {
            std::fclose(src);
            outfile_failed(out);
            return;
        }
        std::string line;
        bool failed = false;
        int rc;
        while ((rc = decipher(kn, src, &line)) == 0) {
            line.push_back('\n');
            if (out_write(&dst, line) != 0) {
                failed = true;
                break;
            }
        }
        bool readerr = rc < 0;
        std::fclose(src);
        if (out_close(&dst, !failed && !readerr) != 0) {
            if (readerr)
                readfailed(in);
            else
                outfile_failed(out);
            return;
        }
        created(" Your  DECODED  file has been created ", " and stored for you.  It is stored in ",
                out);
        return;
    }
}

void view() {
    char in[56], key[16];
    if (inputname(in) == -1) {
        clearscreen(0);
        return;
    }
    FILE* f = dosopen(in, "rb");
    if (!f) {
        nofilehelp();
        return;
    }
    if (askkey_hidden(key, 14, 15) != 0) {
        std::fclose(f);
        return;
    }
    uint32_t kn = keynumber(key);
    clearscreen(0);
    int row = 0;
    std::string line;
    int rc;
    while ((rc = decipher(kn, f, &line)) == 0) {
        ++row;
        // A screen row has 80 columns; a longer line is cut there.
        putat(0x0E, row, 1, line.substr(0, 80));
        if (row == 22) {
            int k = statusline(0x30, 2, 1, 1);
            clearscreen(0);
            if (k == '*') {
                std::fclose(f);
                return;
            }
            row = 0;
        }
    }
    if (rc < 0) {
        std::fclose(f);
        readfailed(in);
        clearscreen(0);
        return;
    }
    statusline(0x30, 0, 1, 1);
    std::fclose(f);
    clearscreen(0);
}

}  // namespace

void encryption() {
    static const char* const lines[] = {" A  Encode a Message File ", " B  Decode a Message File",
                                        " C  View Encrypted File"};
    static const utility_option options[] = {{'a', encode}, {'b', decode}, {'c', view}};
    static const char* const help[3] = {" Detailed instructions for use of the ENCRYPTION ",
                                        " facilty are contained in the  User's Manual and",
                                        " the Learn TARN option of the main menu."};
    utility_menu(lines, 3, " ENCRYPTION ", 15, options, 3, help);
}
