/*
 * A Session owns a fresh temporary folder in which fixtures are placed, programs run and results
 * are read back; the folder goes when the object does. Both public ways of running end in
 * run_with, which writes the script, forks, and lets the child redirect its streams and set its
 * environment before it becomes the program. The parent polls until the child ends or time runs
 * out, then collects status and output.
 */
#include "tests/support/session.h"

#include "formats/bytes.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MKDATA_PATH
#error "MKDATA_PATH names the mkdata executable"
#endif

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    // A file that cannot be opened gives an empty string and no error, so read() alone does not
    // tell a missing file from an empty one.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

Session::Session() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and templ holds the
    // real name afterwards.
    std::string templ = (fs::temp_directory_path() / "tegel-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    folder = templ;
}

Session::~Session() {
    // A destructor must not throw, so a failed removal is ignored.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void Session::write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + name);
}

void Session::write_text(const std::string& name, const std::string& text) const {
    write(name, Bytes(text.begin(), text.end()));
}

Bytes Session::read(const std::string& name) const {
    const std::string s = slurp(folder / name);
    return Bytes(s.begin(), s.end());
}

bool Session::exists(const std::string& name) const {
    return fs::exists(folder / name);
}

void Session::add_default_data() const {
    const std::string tool = MKDATA_PATH;
    // The quotes keep a path with blanks together as one shell argument.
    const std::string cmd = "'" + tool + "' '" + folder.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("mkdata failed");
}

RunResult Session::run(const std::string& program, const std::string& script,
                       const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env, int timeout_s) const {
    // An empty marker and signal 0 turn the signalling off.
    return run_with(program, script, args, env, timeout_s, "", 0);
}

RunResult Session::run_signalled(const std::string& program, const std::string& script,
                                 const std::string& marker, int sig,
                                 const std::map<std::string, std::string>& env,
                                 int timeout_s) const {
    return run_with(program, script, {}, env, timeout_s, marker, sig);
}

RunResult Session::run_with(const std::string& program, const std::string& script,
                            const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, int timeout_s,
                            const std::string& marker, int sig) const {
    const fs::path script_path = folder / ".script";
    const fs::path out_path = folder / ".stdout", err_path = folder / ".stderr";
    write_text(".script", script);

    std::map<std::string, std::string> vars = {{"TEGEL_PLATFORM", "headless"},
                                               {"TEGEL_SCRIPT", script_path.string()},
                                               {"TEGEL_SEED", "1"}};
    // The caller's values come last and so replace the defaults, the seed for example.
    for (const auto& [k, v] : env) vars[k] = v;

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child leaves by _exit, which neither flushes the stream buffers copied from the
        // parent nor runs its exit handlers. Status 125 means the setup failed, 127 that the
        // program could not be started.
        if (chdir(folder.c_str()) != 0) _exit(125);
        const int o = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Reading standard input gives end of file at once, so the program cannot wait on the
        // terminal of the test run.
        const int nul = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || nul < 0) _exit(125);
        dup2(nul, 0);
        dup2(o, 1);
        dup2(e, 2);
        // These two must not leak in from the caller's environment. They are cleared before vars
        // is applied, so a test can still set them through env.
        unsetenv("TEGEL_NO_MOUSE");
        unsetenv("TEGEL_SPEAKER_LOG");
        for (const auto& [k, v] : vars) setenv(k.c_str(), v.c_str(), 1);
        std::vector<std::string> argv_s = {program};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        // The pointers lead into argv_s, which must not change after this; execv needs the null
        // pointer at the end.
        std::vector<char*> argv;
        for (auto& a : argv_s) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    int wstatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
    for (;;) {
        // WNOHANG returns at once while the child still runs, which leaves room to watch for the
        // marker and the deadline.
        const pid_t r = waitpid(pid, &wstatus, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        // The marker is a file name in the session's folder, and its appearance triggers the
        // signal. One left there before the start would trigger it on an early poll. Clearing sig
        // makes it a single signal.
        if (sig != 0 && !marker.empty() && exists(marker)) {
            kill(pid, sig);
            sig = 0;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child still has to be waited for, both to reap it and to fill wstatus.
            waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RunResult res;
    // A signal shows up as 128 plus its number, as in a shell: a run killed at the deadline gives
    // 128 + 9 = 137.
    res.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    res.out = slurp(out_path);
    res.err = slurp(err_path);
    std::error_code ec;
    // The streams are already in res, so the helper files can go and the folder keeps just the
    // fixtures and what the program wrote.
    fs::remove(out_path, ec);
    fs::remove(err_path, ec);
    fs::remove(script_path, ec);
    return res;
}

Bytes words(std::initializer_list<uint16_t> ws) {
    Bytes b;
    for (uint16_t w : ws) formats::put_word(b, w);
    return b;
}

uint16_t word_at(const Bytes& b, std::size_t offset) {
    // A word beyond the end is a fault of the test's own file, not a zero.
    if (offset + 2 > b.size()) throw std::out_of_range("word_at: beyond the end");
    return formats::get_word(b.data(), b.size(), offset);
}
