// The pool that runs the data pass in pieces: its threads, the reading of
// the pieces, the token reader (data/tokens) run on each, and the merge of
// the pieces in the file's order.
#include "data/pieces.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "data/raw.h"
#include "data/rawfile.h"
#include "data/tokens.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "platform/backend.h"
#include "platform/sys.h"

namespace {

// The bytes of a piece: the byte before it, the piece, the rest of its last
// token, a blank. Only the pieces being read or parsed hold one.
struct block {
    std::unique_ptr<char[]> buf;
    size_t room = 0;
};

// What the first step finds of a piece: its bytes and their tokens. A
// piece may be read more than once at a time (see pipeline), each time into a readout
// of its own; the first to end is the piece's.
struct readout {
    block* mem = nullptr;  // its bytes while it is read and parsed
    size_t len = 0;        // bytes of the piece proper, from buf[1]
    size_t more = 0;       // bytes read beyond it: the rest of its last token
    bool stop = false;     // the data end in this piece
    bool failed = false;   // a read failed
    bool nomem = false;    // its last token could not get the memory it needs
    int64_t tokens = 0;    // tokens that start in the piece
};

// One piece of the data section and what its two steps found, on cache
// lines of its own: the threads write the pieces side by side.
struct alignas(64) piece : piecetext {
    block* mem = nullptr;  // its bytes while it is parsed
    bool stop = false;     // the data end in this piece
    bool failed = false;   // a read failed
    bool nomem = false;    // its bytes could not get their memory
    int reads = 0;         // reads of it begun: one, and more when it held up the count
    int64_t tokens = 0;    // tokens that start in the piece
    int64_t index = -1;    // which piece of the file the slot holds
    enum { free, reading, counted, parsing, parsed } state = free;
};

// pread until N bytes or the end: the bytes read, or -1.
long readat(int fd, char* buf, size_t n, int64_t at) {
    size_t got = 0;
    while (got < n) {
        long r = sys_pread(fd, buf + got, n - got, at + static_cast<int64_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<long>(got);
}

// Bytes of a block beyond the blank behind the data.
constexpr size_t slack = token_slack;

bool grow(readout* pc, size_t need) {
    block* m = pc->mem;
    if (need + slack <= m->room) return true;
    // Room for a piece and the start of its last token at once; a token
    // read on beyond that grows by what it needs.
    size_t room = (m->room == 0 ? need + 1024 : need + need / 8) + slack;
    std::unique_ptr<char[]> b(new (std::nothrow) char[room]);
    if (!b) return false;
    if (m->room) std::memcpy(b.get(), m->buf.get(), m->room);
    m->buf = std::move(b);
    m->room = room;
    return true;
}

// The first step: reads piece K (SIZE bytes from AT, which is past the data
// start when K > 0) and counts the tokens that start in it. Its last token,
// when it starts in the piece, is read whole from what follows (up to the
// length at which it could be no number).
void read_piece(readout* pc, int fd, int64_t at, size_t size, bool firstpiece) {
    pc->failed = pc->stop = pc->nomem = false;
    pc->len = pc->more = 0;
    pc->tokens = 0;
    if (!grow(pc, size + 2)) {
        pc->failed = pc->nomem = true;
        return;
    }
    char* b = pc->mem->buf.get();
    long got;
    if (firstpiece) {
        // What precedes the data is the last name, ended by white space.
        b[0] = ' ';
        got = readat(fd, b + 1, size, at);
    } else {
        got = readat(fd, b, size + 1, at - 1);
        if (got == 0) got = 1, b[0] = ' ';  // the file ended before the piece
        --got;
    }
    if (got < 0) {
        pc->failed = true;
        return;
    }
    size_t len = static_cast<size_t>(got);
    pc->stop = len < size;
    if (const void* z = std::memchr(b + 1, 0x1A, len)) {
        len = static_cast<size_t>(static_cast<const char*>(z) - (b + 1));
        pc->stop = true;
    }
    pc->len = len;
    const unsigned char* u = reinterpret_cast<const unsigned char*>(b);
    pc->tokens = count_tokens(u, len);

    if (!pc->stop && len > 0 && is_token(u[len])) {
        size_t s = len;
        while (s > 0 && is_token(u[s])) --s;
        if (s > 0 || !is_token(u[0])) {
            // The last token starts at s + 1 and may go on beyond the piece.
            const size_t limit = rawfile_block;
            size_t have = len - s;
            for (;;) {
                constexpr size_t chunk = 256;
                if (!grow(pc, 1 + len + pc->more + chunk + 1)) {
                    pc->failed = pc->nomem = true;
                    return;
                }
                b = pc->mem->buf.get();
                u = reinterpret_cast<const unsigned char*>(b);
                long r = readat(fd, b + 1 + len + pc->more, chunk,
                                at + static_cast<int64_t>(len + pc->more));
                if (r < 0) {
                    pc->failed = true;
                    return;
                }
                size_t i = 0, rn = static_cast<size_t>(r);
                const unsigned char* m = u + 1 + len + pc->more;
                while (i < rn && is_token(m[i])) ++i;
                pc->more += i;
                have += i;
                if (i < rn || rn < chunk || have >= limit) break;
            }
        }
    }
    b[1 + len + pc->more] = ' ';
    std::memset(b + 2 + len + pc->more, ' ', slack);
}

// The count in the file's counter window. The pass case by case writes it
// when a case of this file is complete, so a window over a file that has
// given no case yet (a bad value in its first case) stays blank.
void show_count(const rawpass* p) {
    if (!p->counting) return;
    char text[24];
    putat(p->counter.attr, p->counter.row, 2, format6(p->cases, text));
}

}  // namespace

void (*pieces_read_hook)(int64_t piece, bool second) = nullptr;

size_t piece_size(int64_t bytes) {
    if (const size_t set = tarn_piece(); set > 0) return set;
    // 128 KiB, doubled while the data hold 2048 pieces of the double, up
    // to 1 MiB (from 2 GiB of data on).
    size_t size = size_t{1} << 17;
    while (size < (size_t{1} << 20) && bytes / 2048 >= static_cast<int64_t>(size * 2)) size *= 2;
    return size;
}

int pass_threads() { return tarn_threads(); }

namespace {

// What the merge of the pieces keeps: the pass, the case that spans pieces,
// and how the pass ends.
struct merging {
    rawpass* p;
    int n;
    const rawsplit* split;
    std::vector<double> cur;  // the case spanning pieces, by retained position
    int64_t base;             // the pass's cases before the file
    int64_t filecases = 0;
    int rc = pieces_done;
};

// Hands piece PC, the next in the file, to the module: the case it
// finishes, then its complete cases; keeps the case it leaves unfinished.
// False when the pass ends at it (a failed read, a bad value).
bool merge_piece(merging* m, piece* pc) {
    rawpass* p = m->p;
    const int n = m->n;
    if (pc->failed) {
        m->rc = pc->nomem ? pieces_nomem : pieces_readerr;
        return false;
    }
    if (pc->bad) {
        m->filecases = pc->badat / n;
        p->cases = m->base + m->filecases;
        m->rc = pieces_baddata;
        return false;
    }
    const int v0 = static_cast<int>(pc->first % n);
    if (v0 != 0) {
        copy_values(p->retain_map, v0, v0 + pc->heads, pc->head.data(), m->cur.data());
        if (v0 + pc->heads == n) {
            ++m->filecases;
            ++p->cases;
            if (p->oncase) p->oncase(p, m->cur.data());
        }
    }
    if (pc->cases > 0 && m->split->fold(m->split->ctx, p, pc->acc) != 0) {
        m->rc = pieces_nomem;
        return false;
    }
    m->filecases += pc->cases;
    p->cases += pc->cases;
    copy_values(p->retain_map, 0, pc->tails, pc->tail.data(), m->cur.data());
    return true;
}

// The pieces of one file on their way: a ring of slots, piece k in slot k
// modulo the ring's size. Any thread reads and counts the next piece while
// its slot is free; parses a piece once every piece before it has been
// counted, which gives its first token's number; and hands the parsed
// pieces to the module in order, one thread at a time, freeing their slots.
// No step waits for a round of others to end, and no step waits for one
// thread in particular to be woken, so a thread held up elsewhere delays
// only its own piece.
class pipeline {
public:
    // BLOCKS hold the bytes of the pieces being read or parsed, KEPT of them
    // kept for second reads; SPARE has room for all of them.
    pipeline(std::vector<piece>& ring, std::vector<block>& blocks, std::vector<block*>& spare,
             int kept, const parser& ps, merging* m, int fd, int64_t offset, size_t size)
        : ring_(ring),
          settled_(m->split->settle == nullptr),
          blocks_(blocks),
          spare_(spare),
          kept_(static_cast<size_t>(kept)),
          ps_(ps),
          m_(m),
          fd_(fd),
          offset_(offset),
          size_(size) {
        spare_.assign(blocks_.size(), nullptr);  // within the room made for them
        for (auto& b : blocks_) give(&b);
    }

    // Starts THREADS workers; with one thread, none: the pass's thread does
    // every step itself in run().
    void start(int threads) {
        if (threads == 1) return;
        // The workers take no signal sent to the program: Ctrl-C, SIGTERM
        // and the rest are the main thread's, which gives the terminal back.
        // A fault of a worker's own stays open to the handler, which then
        // runs on that worker: blocked, it would end the program at once
        // with the terminal left as the pass had it.
        sigset_t old;
        sys_hold_signals(&old);
        // The workers wait for the lock until every one has been made: at
        // work, they fault in the pages of their blocks, and the making of
        // each further thread's stack waits on that (the fifteen threads
        // took 5 to 12 ms to make, and now take under 1).
        std::lock_guard<std::mutex> hold(mutex_);
        try {
            workers_.reserve(static_cast<size_t>(threads));
        } catch (...) {
            threads = 0;  // none: the pass's thread does every step itself
        }
        for (int i = 0; i < threads; ++i) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (...) {
                break;  // fewer threads: the same results, only later
            }
        }
        sys_signals_back(&old);
    }

    ~pipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        work_.notify_all();
        for (auto& t : workers_) t.join();
    }

    // Until every piece has been handed on or the pass ended at one: the
    // record counter brought up to date a few times a second, and Ctrl-C
    // looked for, from this thread, which alone draws and takes keys.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        int steps = 0;
        while (!finished_) {
            if (workers_.empty()) {
                step(lock);
                if ((++steps & 15) != 0) continue;
            } else {
                done_.wait_for(lock, std::chrono::milliseconds(40));
            }
            const int64_t cases = shown_;
            lock.unlock();
            show(cases);
            backend_checkbreak();
            lock.lock();
        }
    }

private:
    piece& slot(int64_t k) {
        return ring_[static_cast<size_t>(k % static_cast<int64_t>(ring_.size()))];
    }

    // The count stays blank until a case of this file is complete, as the
    // pass case by case leaves it.
    void show(int64_t cases) {
        const rawpass* p = m_->p;
        if (!p->counting || cases <= m_->base) return;
        char text[24];
        putat(p->counter.attr, p->counter.row, 2, format6(cases, text));
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            if (step(lock)) continue;
            ++waiting_;
            work_.wait(lock);
            --waiting_;
        }
    }

    // One task, if there is one: the next piece to hand on (no other
    // thread handing one on), else a piece to parse, else one to read. Runs
    // it unlocked; false when there was none.
    bool step(std::unique_lock<std::mutex>& lock) {
        if (quit_ || finished_) return false;
        if (!merging_ && merged_ < parsed_upto()) {
            merging_ = true;
            const int64_t k = merged_;
            piece& pc = slot(k);
            const bool settle = !settled_;
            lock.unlock();
            const bool on = merge_piece(m_, &pc);
            if (on && settle) m_->split->settle(m_->split->ctx, m_->p);
            const int64_t cases = m_->p->cases;
            lock.lock();
            merging_ = false;
            settled_ = true;
            pc.state = piece::free;
            merged_ = k + 1;
            shown_ = cases;
            if (!on || (end_ >= 0 && merged_ >= end_)) {
                finished_ = true;
                done_.notify_one();
                return true;
            }
            wake();  // a slot to read into; perhaps the next piece to hand on
            return true;
        }
        if (parse_ < prefix_ && (settled_ || parse_ == 0)) {
            const int64_t k = parse_++;
            piece& pc = slot(k);
            pc.state = piece::parsing;
            lock.unlock();
            if (!pc.failed) {
                if (ps_.split->begin) ps_.split->begin(ps_.split->ctx, pc.acc);
                parse_piece(ps_, pc.mem->buf.get(), &pc);
            }
            lock.lock();
            pc.state = piece::parsed;
            give(pc.mem);
            pc.mem = nullptr;
            wake();  // perhaps the next piece to hand on
            return true;
        }
        const int64_t ring = static_cast<int64_t>(ring_.size());
        if ((end_ < 0 || read_ < end_) && read_ < merged_ + ring && free_ > kept_ &&
            slot(read_).state == piece::free) {
            const int64_t k = read_++;
            piece& pc = slot(k);
            pc.index = k;
            pc.state = piece::reading;
            pc.reads = 1;
            read(lock, k, false);
            return true;
        }
        // Nothing else to do: the first piece not yet counted holds up the
        // parsing of every piece after it, and the thread reading it may
        // have been put aside by the system for some milliseconds, as on a
        // machine busy with other work it often is. It is read again, into
        // a block kept for that, and the read that ends first is the
        // piece's: all read the same bytes. Up to three more reads, as the
        // thread of a second read may be put aside too.
        if (prefix_ < read_ && free_ > 0) {
            piece& pc = slot(prefix_);
            if (pc.index == prefix_ && pc.state == piece::reading && pc.reads < 4) {
                ++pc.reads;
                read(lock, prefix_, true);
                return true;
            }
        }
        return false;
    }

    // Reads and counts piece K (the lock held on entry and on return) into
    // a spare block, the SECOND read of it or the first.
    void read(std::unique_lock<std::mutex>& lock, int64_t k, bool second) {
        readout r;
        r.mem = take();
        lock.unlock();
        read_piece(&r, fd_, offset_ + k * static_cast<int64_t>(size_), size_, k == 0);
        if (pieces_read_hook) pieces_read_hook(k, second);
        lock.lock();
        piece& pc = slot(k);
        if (pc.index != k || pc.state != piece::reading) {
            give(r.mem);  // another read of the piece ended first
            return;
        }
        pc.mem = r.mem;
        pc.len = r.len;
        pc.more = r.more;
        pc.stop = r.stop;
        pc.failed = r.failed;
        pc.nomem = r.nomem;
        pc.tokens = r.tokens;
        pc.state = piece::counted;
        // Every piece counted from the first on learns where it starts.
        while (end_ < 0 && prefix_ < read_) {
            piece& q = slot(prefix_);
            if (q.index != prefix_ || q.state != piece::counted) break;
            q.first = tokens_;
            tokens_ += q.tokens;
            ++prefix_;
            if (q.failed || q.stop) end_ = prefix_;
        }
        wake();  // pieces to parse
    }

    // Wakes as many waiting workers as there are steps to take, and no
    // more: waking every thread for every step would cost a busy machine
    // more than the steps. (This thread takes a step too when it returns.)
    void wake() {
        if (waiting_ == 0) return;
        int64_t steps = settled_ ? prefix_ - parse_ : parse_ == 0 && prefix_ > 0;
        if (!merging_ && merged_ < parsed_upto()) ++steps;
        int64_t reads = merged_ + static_cast<int64_t>(ring_.size()) - read_;
        if (end_ >= 0 && end_ - read_ < reads) reads = end_ - read_;
        const int64_t blocks = static_cast<int64_t>(free_ - std::min(free_, kept_));
        if (blocks < reads) reads = blocks;
        if (reads > 0) steps += reads;
        for (int64_t i = 0; i < steps - 1 && i < waiting_; ++i) work_.notify_one();
    }

    // The pieces from merged_ on that have been parsed, as one past the
    // last of them that follows merged_ without a gap (only merged_ counts).
    int64_t parsed_upto() {
        if (merged_ >= prefix_) return merged_;
        piece& pc = slot(merged_);
        return pc.index == merged_ && pc.state == piece::parsed ? merged_ + 1 : merged_;
    }

    std::vector<piece>& ring_;
    // The first piece handed on and settle run, or no settle: the other
    // pieces may be parsed.
    bool settled_;
    std::vector<block>& blocks_;  // the bytes of the pieces being read or parsed
    // Those free, in the order they were freed: each is taken in turn, so
    // that a file of as many pieces as there are blocks has brought every
    // block into memory, and the peak memory of a pass does not depend on
    // how the system happened to run its threads (it once varied by 2 MB
    // with the load of the machine, from the blocks the threads had had
    // in use at once).
    std::vector<block*>& spare_;
    size_t first_ = 0, free_ = 0;  // where the free ones start in spare_, and how many
    const size_t kept_;            // free blocks kept for further reads

    block* take() {
        block* b = spare_[first_];
        first_ = (first_ + 1) % spare_.size();
        --free_;
        return b;
    }
    void give(block* b) {
        spare_[(first_ + free_) % spare_.size()] = b;
        ++free_;
    }
    const parser& ps_;
    merging* const m_;
    const int fd_;
    const int64_t offset_;
    const size_t size_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable work_;  // the workers wait for a step here
    std::condition_variable done_;  // the pass's thread for the end
    bool quit_ = false;
    bool finished_ = false;  // every piece handed on, or the pass ended at one
    bool merging_ = false;   // a thread is handing a piece on
    int waiting_ = 0;        // workers waiting for a step
    int64_t read_ = 0;       // the next piece to read
    int64_t prefix_ = 0;     // pieces that know their first token
    int64_t parse_ = 0;      // the next piece to parse
    int64_t merged_ = 0;     // pieces handed on
    int64_t end_ = -1;       // the pieces of the data, once known
    int64_t tokens_ = 0;     // tokens of the pieces before prefix_
    int64_t shown_ = 0;      // the pass's cases after the last piece handed on
};

}  // namespace

int read_pieces(rawpass* p, int fd, int64_t offset, int n, int64_t* filecases) {
    *filecases = 0;
    const rawsplit* split = p->split;
    const int threads = pass_threads();
    // The size of the pieces follows the size of the data alone, never the
    // number of threads, so that the results are the same for any number.
    struct stat st;
    const int64_t bytes = sys_fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) - offset : 0;
    const size_t size = piece_size(bytes);
    // Pieces being read or parsed: two a thread, each holding its bytes,
    // within 32 MiB of them, one piece at least; and, on more than one
    // thread, a block for every four threads kept for second reads of the
    // piece that holds up the count (pipeline::step).
    const size_t t = static_cast<size_t>(threads);
    const int wanted =
        static_cast<int>(std::min<size_t>(t * 2 + 2, std::max<size_t>(1, (size_t{32} << 20) / size)));
    const int kept = threads > 1 ? threads / 4 + 1 : 0;
    // Pieces parsed and waiting to be handed on hold only their sums, and
    // may be many more: a thread put aside by the system in the middle of
    // the next piece to hand on, or of handing one on, holds up the others
    // only once they have parsed every piece of the ring. On a machine busy
    // with other work that lasts some milliseconds, in which each thread
    // parses dozens of pieces: up to 32 a thread, as many as 16 MiB of the
    // module's sums allow.
    const size_t accbytes = split->accbytes > 0 ? split->accbytes : 1;
    const int inflight = static_cast<int>(std::max<size_t>(
        static_cast<size_t>(wanted + kept),
        std::min<size_t>({t * 32 + 32, (size_t{16} << 20) / accbytes, size_t{1024}})));
    const int width = p->nretained;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Every allocation is checked: with less memory than all of this, the
    // pass runs with the accumulators, blocks and threads it could have,
    // and is read case by case (1) when not even one thread's could be had.
    std::vector<piece> pcs;
    std::vector<block> blocks;
    std::vector<block*> spare;
    std::vector<double> cur;
    int made = 0;
    auto release = [&] {
        for (int i = 0; i < made; ++i) split->drop(pcs[static_cast<size_t>(i)].acc);
    };
    int nblocks = 0;
    try {
        pcs.resize(static_cast<size_t>(inflight));
        blocks.resize(static_cast<size_t>(wanted + kept));
        spare.reserve(blocks.size());
        cur.assign(static_cast<size_t>(width), nan);
        for (auto& pc : pcs) {
            pc.acc = split->make(split->ctx, p);
            if (!pc.acc) break;
            ++made;
            pc.head.assign(static_cast<size_t>(width), nan);
            pc.tail.assign(static_cast<size_t>(width), nan);
        }
    } catch (const std::bad_alloc&) {
        // made counts the accumulators that have their lists too.
    }
    // The blocks a piece is read into, made now, so that no piece meets a
    // shortage on its way: a thread needs one.
    for (auto& b : blocks) {
        if (nblocks >= made) break;
        readout r;
        r.mem = &b;
        if (!grow(&r, size + 2)) break;
        ++nblocks;
    }
    if (made < 1 || nblocks < 1) {
        release();
        return 1;
    }
    // What could be had: the ring of the accumulators made, a block for
    // each piece being read or parsed, a quarter of them (at most KEPT) kept
    // for second reads, and no more threads than two of those blocks each.
    const int keep = threads > 1 ? std::min(kept, nblocks / 4) : 0;
    const int use = threads > 1 ? std::max(1, std::min(threads, (nblocks - keep) / 2)) : 1;
    blocks.resize(static_cast<size_t>(nblocks));
    pcs.resize(static_cast<size_t>(made));

    const parser ps{split, n, p->retain_map, width};
    merging m{p, n, split, std::move(cur), p->cases};
    {
        pipeline line(pcs, blocks, spare, keep, ps, &m, fd, offset, size);
        line.start(use);
        line.run();
    }
    *filecases = m.filecases;
    if (m.filecases > 0) show_count(p);
    release();
    return m.rc;
}
