// The data pass of a raw data file on every core: the pool that runs the
// pieces and merges them (the token reader is data/tokens). The data
// section of a regular file is cut into pieces of a fixed size (piece_size,
// the same for any number of threads). A first parallel step reads each piece and counts
// the tokens that start in it, so that each piece knows which value of which
// case it starts with; a second parallel step parses each piece into an
// accumulator of its own; the accumulators are then handed to the module in
// piece order, with the cases that span pieces put together between them.
// The module's results therefore depend on the pieces alone: they are the
// same for one thread and for fifteen.
//
// Only so many pieces are in flight at a time (a few per thread, each
// holding its bytes while it is read and parsed, and many more that hold
// only their sums), so memory does not grow with the file.
#pragma once

#include <cstddef>
#include <cstdint>

struct rawpass;

// What a module supplies to have its data pass run in pieces. make and drop
// run on the thread of the pass. add runs on any thread, on one piece's
// accumulator, and may touch nothing else (reading the module's settings is
// fine: they do not change during a file). fold, and oncase for the cases
// that span pieces, run on one thread at a time, in the file's order, but
// not always on the same thread: they must not draw or read keys.
struct rawsplit {
    void* ctx = nullptr;  // the module's own, for make and fold
    // A new empty accumulator for the current file (its missing-data code
    // is in force), or nullptr when there is no memory for it.
    void* (*make)(void* ctx, rawpass* pass) = nullptr;
    // One complete case of a piece: the retained values in retained order.
    void (*add)(void* acc, const double* values) = nullptr;
    // Adds the cases of ACC, which follow every case the module has been
    // given so far, to the module's own results, and empties ACC. Returns 0,
    // or -1 when ACC could not keep all of its cases for want of memory
    // (the pass then ends with pieces_nomem).
    int (*fold)(void* ctx, rawpass* pass, void* acc) = nullptr;
    void (*drop)(void* acc) = nullptr;
    // Optional, for a module whose pieces are to start from what the first
    // piece of the file gave. settle runs once a file, on one thread, after
    // the first piece has been handed on (fold) and before any other piece
    // of the file is parsed; begin runs before a piece is parsed into ACC,
    // on any thread, and may read what settle noted (which stays as it is
    // until every piece of the file has been parsed).
    void (*settle)(void* ctx, rawpass* pass) = nullptr;
    void (*begin)(void* ctx, void* acc) = nullptr;
    // About the bytes of one accumulator: the pass keeps at most 16 MiB of
    // them beyond two a thread.
    size_t accbytes = 0;
};

// Bytes a piece of a data section of BYTES bytes: 128 KiB, and for data of
// 512 MiB or more up to 1 MiB, so that a large file is handed over in fewer
// steps; unless the setting TARN_PIECE (bytes, 1 to 2^30) asks for another
// size, which the tests use to cut small files into many pieces.
size_t piece_size(int64_t bytes);

// For the tests: when set, called on the thread that read piece PIECE of a
// file (from 0) once it is read and counted, before the piece is given the
// read, SECOND when another read of the piece had begun; a test that holds
// a first read up here sees a second read take its place.
extern void (*pieces_read_hook)(int64_t piece, bool second);

// The threads of a data pass: TARN_THREADS, or the machine's cores.
int pass_threads();

// How read_pieces ends.
enum {
    pieces_done = 0,      // the data were read to their end
    pieces_readerr = -1,  // a read failed
    pieces_baddata = -2,  // a value is not a number; p->cases counts the cases before it
    pieces_nomem = -3,    // a piece could not get its memory once the pass was under way
};

// Reads the data section of the regular file FD from byte OFFSET on, cases
// of N values, for the pass P with the hooks P->split: every complete case
// goes either through P->split (most) or through P->oncase (a case that
// spans pieces), in the file's order. Counts the cases in P->cases and, when
// P->counting, on screen as the pass goes; *FILECASES gets this file's cases.
// The data end at the end of the file or at a DOS end-of-file mark
// (Ctrl-Z); a case cut short there is dropped. A value that is not a number
// ends the pass: nothing from it on is used, and the cases before it in its
// piece are counted but not handed on (the pass has failed).
//
// Every allocation is checked. The threads, accumulators and blocks that can
// be had run the pass (the results are the same for any number of them);
// returns 1 before anything is read when not even one thread's can, so that
// the file is read case by case instead.
int read_pieces(rawpass* p, int fd, int64_t offset, int n, int64_t* filecases);
