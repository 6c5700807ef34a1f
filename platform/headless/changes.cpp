/*
 * Carries out the script's four file commands and returns the outcome as text, empty for success.
 * script_change_file picks the route: a copy reads its source whole and hands the bytes to
 * dos_write_file, while a write sends them through in_place, a cut goes through in_place without
 * bytes and a remove unlinks. Nothing is kept between calls, and paths are used as the script
 * gives them, without dos_resolve.
 */
#include "platform/headless/changes.h"

#include "platform/dosfs.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only an ordinary file is read: a FIFO or a device could block or never end.
bool read_whole(const std::string& path, std::vector<char>& out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string failed(const std::string& what, const std::string& path, int err) {
    return "cannot " + what + " " + path + ": " + dos_error_text(err);
}

// Opens path for writing in place (no rename), as a tool that does not save safely would.
std::string in_place(const std::string& path, int flags, const std::vector<char>* bytes,
                     off_t length) {
    // A write passes O_CREAT | O_TRUNC, so the old contents are gone before the first new byte; a
    // cut passes 0, so a missing file is an error and is not created.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0) return failed("write", path, errno);
    if (bytes &&
        !dos_write_all(fd, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())) {
        const int err = errno;
        close(fd);
        return failed("write", path, err);
    }
    // A cut only shortens: a file never grows by it.
    struct stat st {};
    // ftruncate would pad a shorter file with zeros, hence the size test: cutting a 40-byte file
    // to 100 changes nothing and succeeds.
    if (!bytes && fstat(fd, &st) == 0 && length < st.st_size && ftruncate(fd, length) != 0) {
        const int err = errno;
        close(fd);
        return failed("cut", path, err);
    }
    if (close(fd) != 0) return failed("write", path, errno);
    return "";
}

} // namespace

std::string script_change_file(const ScriptCommand& c) {
    std::vector<char> bytes;
    switch (c.kind) {
    case ScriptCommand::Copy:
    case ScriptCommand::Write:
        // The source is in memory before the target is opened, so a write of a file onto itself
        // does not lose its bytes to O_TRUNC.
        if (!read_whole(c.text, bytes)) return "cannot read " + c.text;
        if (c.kind == ScriptCommand::Copy) {
            const std::string why = dos_write_file(c.to, bytes.data(), bytes.size());
            return why.empty() ? "" : "cannot copy to " + c.to + ": " + why;
        }
        return in_place(c.to, O_CREAT | O_TRUNC, &bytes, 0);
    case ScriptCommand::Cut:
        return in_place(c.text, 0, nullptr, static_cast<off_t>(c.a));
    case ScriptCommand::Remove:
        if (unlink(c.text.c_str()) != 0) return failed("remove", c.text, errno);
        return "";
    default:
        return "not a file change";
    }
}
