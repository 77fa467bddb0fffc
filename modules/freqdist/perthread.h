// Tallies of a data pass kept per thread rather than per piece: counts into
// bins do not depend on the order of the values, so each thread of the
// pass counts into a tally of its own, and the tallies are merged once the
// pass is over. A tally per piece would cost as many tallies as pieces in
// flight, and the merge of each piece on one thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

template <class T>
class perthread {
public:
    explicit perthread(std::function<std::unique_ptr<T>()> make)
        : make_(std::move(make)), gen_(next()) {}

    // The calling thread's tally, made on its first call. Not while take runs.
    T* mine() {
        thread_local cache c;
        if (c.gen == gen_) return c.item;
        std::lock_guard<std::mutex> lock(mutex_);
        all_.push_back(make_());
        c.gen = gen_;
        c.item = all_.back().get();
        return c.item;
    }

    // Every tally made so far; the threads make new ones afterwards.
    std::vector<std::unique_ptr<T>> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        gen_ = next();
        std::vector<std::unique_ptr<T>> out = std::move(all_);
        all_.clear();
        return out;
    }

private:
    struct cache {
        uint64_t gen = 0;
        T* item = nullptr;
    };
    // Generations are unique in the program, so that a thread's cache from
    // an earlier set of tallies never matches.
    static uint64_t next() {
        static std::atomic<uint64_t> n{0};
        return ++n;
    }

    std::function<std::unique_ptr<T>()> make_;
    uint64_t gen_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> all_;
};
