// Runs a program of the suite in a fresh folder through the headless script contract, and
// reads back what it wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct RunResult {
    int status = -1; // exit status, or 128 + signal
    std::string out; // standard output
    std::string err; // standard error
};

// A framebuffer dump: 320x200 palette indices.
struct Frame {
    Bytes px;
    uint8_t at(int x, int y) const { return px.at(static_cast<std::size_t>(y) * 320 + x); }
    bool valid() const { return px.size() == 64000; }
};

class Session {
  public:
    Session();  // a new empty folder under the system's temporary folder
    ~Session(); // removes it
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::filesystem::path& dir() const { return folder; }
    std::filesystem::path path(const std::string& name) const { return folder / name; }

    void write(const std::string& name, const Bytes& bytes) const;
    void write_text(const std::string& name, const std::string& text) const;
    Bytes read(const std::string& name) const; // empty when missing
    bool exists(const std::string& name) const;
    Frame frame(const std::string& dump_name) const { return Frame{read(dump_name)}; }

    // Writes the default and demo data files (mkdata) into the folder.
    void add_default_data() const;

    // Runs program (a path) in the folder with the script; TEGEL_PLATFORM=headless and
    // TEGEL_SEED=1 are set, env adds or overrides variables. Killed after timeout_s seconds.
    RunResult run(const std::string& program, const std::string& script,
                  const std::vector<std::string>& args = {},
                  const std::map<std::string, std::string>& env = {}, int timeout_s = 120) const;

    // As run, but once the file `marker` appears in the folder the program is sent signal sig.
    RunResult run_signalled(const std::string& program, const std::string& script,
                            const std::string& marker, int sig,
                            const std::map<std::string, std::string>& env = {},
                            int timeout_s = 120) const;

  private:
    RunResult run_with(const std::string& program, const std::string& script,
                       const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env, int timeout_s,
                       const std::string& marker, int sig) const;

    std::filesystem::path folder;
};

// Little-endian 16-bit words as bytes, for building file fixtures.
Bytes words(std::initializer_list<uint16_t> ws);
uint16_t word_at(const Bytes& b, std::size_t offset);
