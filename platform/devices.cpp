// DOS device and drive names on a Linux file system.
#include "platform/devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::map<FILE*, pid_t> print_jobs;

bool executable(const std::string& word) {
    if (word.empty()) return false;
    if (word.find('/') != std::string::npos) return access(word.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string full = (dir.empty() ? "." : dir) + "/" + word;
        struct stat st;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

FILE* start_print_command(const std::vector<std::string>& words) {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    // A command that stops reading early must fail the print job, not end
    // the program: writes to its pipe then fail with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        // On the terminal the screen belongs to the program: what the
        // command says ("request id is ...", its errors) would be written
        // over it and stay there. It goes nowhere; the exit status tells
        // whether the job worked.
        if (isatty(STDOUT_FILENO) || isatty(STDERR_FILENO)) {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                if (isatty(STDOUT_FILENO)) dup2(null, STDOUT_FILENO);
                if (isatty(STDERR_FILENO)) dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
        }
        std::vector<char*> argv;
        for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[0]);
    FILE* f = fdopen(fds[1], "w");
    if (!f) {
        close(fds[1]);
        waitpid(pid, nullptr, 0);
        return nullptr;
    }
    print_jobs[f] = pid;
    return f;
}

FILE* open_printer() {
    const char* setting = std::getenv("TARN_PRINTER");
    if (!setting || !*setting) return std::fopen("prn.txt", "a");
    std::vector<std::string> words;
    std::stringstream ss(setting);
    std::string w;
    while (ss >> w) words.push_back(w);
    struct stat st;
    bool is_file = stat(setting, &st) == 0 && S_ISREG(st.st_mode) && access(setting, X_OK) != 0;
    if (!words.empty() && !is_file && executable(words[0])) return start_print_command(words);
    return std::fopen(setting, "a");
}

}  // namespace

bool dev_isprinter(const char* name) {
    return std::strcmp(name, "PRN") == 0 || std::strcmp(name, "prn") == 0;
}

std::string dev_path(const char* name) {
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        std::string var = std::string("TARN_DRIVE_") + letter;
        const char* dir = std::getenv(var.c_str());
        std::string rest = name + 2;
        for (char& c : rest)
            if (c == '\\') c = '/';
        while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
        std::string base = (dir && *dir) ? dir : ".";
        if (rest.empty()) return base;
        return base + "/" + rest;
    }
    return name;
}

FILE* dev_fopen(const char* name, const char* mode) {
    if (dev_isprinter(name) && (mode[0] == 'w' || mode[0] == 'a')) return open_printer();
    return std::fopen(dev_path(name).c_str(), mode);
}

int dev_fclose(FILE* f) {
    auto job = print_jobs.find(f);
    int rc = std::fclose(f);
    if (job == print_jobs.end()) return rc == 0 ? 0 : EOF;
    pid_t pid = job->second;
    print_jobs.erase(job);
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return EOF;
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return EOF;
    return 0;
}

int dev_remove(const char* name) { return std::remove(dev_path(name).c_str()); }
