// The backend dispatcher: chooses the terminal or the key script, logs the
// screen at every key wait, records typed keys, and ends the program.
#include "platform/backend.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend_impl.h"
#include "platform/cp437.h"
#include "platform/video.h"

namespace {

enum class kind { none, terminal, script };

kind active = kind::none;
std::vector<int> script_keys;
size_t script_next = 0;
FILE* screenlog = nullptr;
bool screenlog_attrs = false;
long screenlog_count = 0;
FILE* record = nullptr;
long bell_count = 0;
std::chrono::steady_clock::time_point last_render;

constexpr auto render_interval = std::chrono::milliseconds(40);

void log_screen(const std::string& title) {
    if (!screenlog) return;
    std::string out = title + "\n";
    const uint8_t* v = video_memory();
    for (int r = 0; r < video_rows; ++r) {
        for (int c = 0; c < video_cols; ++c) utf8_append(&out, cp437_glyph(v[r * 160 + c * 2]));
        out.push_back('\n');
    }
    if (screenlog_attrs) {
        static const char hex[] = "0123456789ABCDEF";
        for (int r = 0; r < video_rows; ++r) {
            for (int c = 0; c < video_cols; ++c) {
                uint8_t a = v[r * 160 + c * 2 + 1];
                out.push_back(hex[a >> 4]);
                out.push_back(hex[a & 15]);
            }
            out.push_back('\n');
        }
    }
    std::fwrite(out.data(), 1, out.size(), screenlog);
    std::fflush(screenlog);
}

void log_wait_screen() {
    if (!screenlog) return;
    int r, c;
    bios_getcursor(&r, &c);
    log_screen("=== screen " + std::to_string(++screenlog_count) + " cursor " +
               std::to_string(r + 1) + "," + std::to_string(c + 1) + " ===");
}

void open_logs() {
    if (const char* f = std::getenv("TARN_SCREENLOG"); f && *f) screenlog = std::fopen(f, "a");
    if (const char* a = std::getenv("TARN_SCREENLOG_ATTRS"); a && *a && *a != '0')
        screenlog_attrs = true;
}

void restore_at_exit() { backend_stop(); }

extern "C" void on_signal(int sig) {
    backend_stop();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void install_handlers() {
    std::atexit(restore_at_exit);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL})
        std::signal(sig, on_signal);
}

int start_script_keys(const std::string& text, std::string* err) {
    script_keys.clear();
    script_next = 0;
    if (script_parse(text, &script_keys, err) != 0) return -1;
    active = kind::script;
    open_logs();
    return 0;
}

}  // namespace

int backend_start(std::string* err) {
    video_reset();
    if (const char* f = std::getenv("TARN_KEYS"); f && *f) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            *err = std::string("cannot read the key script ") + f;
            return -1;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        return start_script_keys(ss.str(), err);
    }
    if (term_start(err) != 0) return -1;
    active = kind::terminal;
    open_logs();
    if (const char* f = std::getenv("TARN_RECORD"); f && *f) record = std::fopen(f, "a");
    install_handlers();
    last_render = std::chrono::steady_clock::now();
    return 0;
}

int backend_start_script(const std::string& script, std::string* err) {
    video_reset();
    return start_script_keys(script, err);
}

void backend_stop() {
    if (active == kind::terminal) term_stop();
    active = active == kind::terminal ? kind::none : active;
    if (record) {
        std::fflush(record);
    }
}

bool backend_scripted() { return active != kind::terminal; }

int backend_key() {
    log_wait_screen();
    if (active == kind::terminal) {
        term_render();
        last_render = std::chrono::steady_clock::now();
        int key = term_key();
        if (record) {
            std::string item = script_item(key);
            if (!item.empty()) {
                std::fprintf(record, "%s\n", item.c_str());
                std::fflush(record);
            }
        }
        return key;
    }
    if (script_next >= script_keys.size()) {
        std::fputs("key script ended\n", stderr);
        backend_exit(3);
    }
    return script_keys[script_next++];
}

void backend_touch() {
    if (active != kind::terminal) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_render >= render_interval) {
        term_render();
        last_render = now;
    }
}

void backend_bell() {
    ++bell_count;
    if (active == kind::terminal) term_bell();
}

long backend_bells() { return bell_count; }

void backend_pause(int ms) {
    if (active != kind::terminal) return;
    term_render();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    last_render = std::chrono::steady_clock::now();
}

void backend_exit(int status) {
    if (screenlog) log_screen("=== screen END exit " + std::to_string(status) + " ===");
    backend_stop();
    std::exit(status);
}
