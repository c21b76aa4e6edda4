// Option parsing, sandbox preparation and command splitting for engine-host.
#include "HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::host {

namespace {

// True only when the whole text is one number in range: from_chars skips no blanks and takes no
// plus sign, so " 5" and "+5" fail. "12x" also fails but has already put 12 in out, so read out
// only after a true result.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x, so "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" as the
// height and fails. w and h are written only once both halves pass, so a refused text leaves the
// caller's values alone.
bool parseFrame(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long lw = 0, lh = 0;
    if (!parseLong(text.substr(0, x), lw) || !parseLong(text.substr(x + 1), lh)) return false;
    // Checked while still long, so the casts to int below cannot lose anything.
    if (lw <= 0 || lh <= 0 || lw > 16384 || lh > 16384) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// An empty path would become "/", so callers rule that out first.
std::string withSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Empty, or holding only the "files" folder an earlier run made: a populated folder (a system
// folder run as root, a project) is never written into.
bool holdsOnlyASandboxTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    // A folder that cannot be listed counts as populated, and so is refused.
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        // symlink_status does not follow links, so a link named files is refused even when it
        // leads to a folder.
        const fs::file_status status = it->symlink_status(ec);
        if (ec || it->path().filename() != "files" || !fs::is_directory(status)) return false;
    }
    // A failed increment may leave the iterator at its end, which stops the loop as if everything
    // had been read; ec tells the two apart.
    return !ec;
}

} // namespace

std::string usageText() {
    return "usage: engine-host --res DIR [--sandbox DIR | --keep-sandbox] [--frame WxH] [--frames N]\n"
           "                   [--device key=value]... [--dpi N] [--xapk PATH]\n"
           "  --res DIR        the packaged resources (required)\n"
           "  --sandbox DIR    an existing empty folder, or an earlier run's sandbox, for\n"
           "                   everything the run writes; without it a fresh temporary one\n"
           "                   is made and removed at exit\n"
           "  --keep-sandbox   keep the fresh temporary sandbox after the run\n"
           "  --frames N       stop after N frames\n"
           "standard input: one command per line; \"help\" lists them, \"quit\" ends the run\n";
}

// Reads the arguments once, left to right, and returns at the first bad one with error set; ok is
// set only after the last has passed. A repeated option overwrites the earlier value, except
// --device, which adds a pair each time.
ParseResult parseHostOptions(int argc, const char* const* argv) {
    ParseResult result;
    HostOptions& o = result.options;
    bool haveRes = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            // Returns before the --res requirement is tested, so help works alone.
            result.help = true;
            return result;
        }
        if (arg == "--keep-sandbox") {
            o.keepSandbox = true;
            continue;
        }
        const bool takesValue = arg == "--res" || arg == "--sandbox" || arg == "--frame" || arg == "--frames" ||
                                arg == "--device" || arg == "--dpi" || arg == "--xapk";
        if (!takesValue) {
            result.error = "unknown option: " + arg;
            return result;
        }
        // An option in the value's place means the value was left out.
        if (i + 1 >= argc || !argv[i + 1] || std::strncmp(argv[i + 1], "--", 2) == 0) {
            result.error = arg + " needs a value";
            return result;
        }
        // Advancing i here keeps the loop from reading the value as an option. Only a double dash
        // was stopped above, so "--frames -5" gets this far and fails its own range check.
        const std::string value = argv[++i];
        if (arg == "--res") {
            if (value.empty()) {
                result.error = "--res needs a folder";
                return result;
            }
            o.resDir = value;
            haveRes = true;
        } else if (arg == "--sandbox") {
            if (value.empty()) {
                result.error = "--sandbox needs a folder";
                return result;
            }
            o.sandboxDir = value;
        } else if (arg == "--frame") {
            if (!parseFrame(value, o.frameWidth, o.frameHeight)) {
                result.error = "--frame wants WxH with positive sizes, got " + value;
                return result;
            }
        } else if (arg == "--frames") {
            long n = 0;
            if (!parseLong(value, n) || n < 0) {
                result.error = "--frames wants a count >= 0, got " + value;
                return result;
            }
            o.frames = n;
        } else if (arg == "--device") {
            // The first = splits the pair: "a=b=c" gives key a with value "b=c", and "a=" gives an
            // empty value. Only an empty key is refused.
            const auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0) {
                result.error = "--device wants key=value, got " + value;
                return result;
            }
            o.device.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (arg == "--dpi") {
            long n = 0;
            if (!parseLong(value, n) || n <= 0 || n > 10000) {
                result.error = "--dpi wants a positive number, got " + value;
                return result;
            }
            o.dpi = static_cast<int>(n);
        } else {
            // Only --xapk is left here. A new option that takes a value needs both a place in
            // takesValue and a branch of its own, or its value would land in xapk.
            o.xapk = value;
        }
    }
    if (!haveRes) {
        result.error = "--res DIR is required";
        return result;
    }
    result.ok = true;
    return result;
}

std::string checkResDir(const std::string& resDir) {
    // With an error code, a path that cannot be examined gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(resDir, ec)) return "--res " + resDir + " is not an existing folder";
    return "";
}

// Both branches leave root ending in a slash, which the paths built after them rely on. Every
// refusal of a given folder comes before the first mkdir, so a refused folder is left unchanged.
Sandbox prepareSandbox(const std::string& given, const std::string& tempDir, const std::string& homeDir) {
    namespace fs = std::filesystem;
    Sandbox s;
    std::error_code ec;
    if (given.empty()) {
        if (tempDir.empty()) {
            s.error = "no temporary folder to make a sandbox in";
            return s;
        }
        // A relative one would put the sandbox in the working folder, wherever the run started.
        if (!fs::path(tempDir).is_absolute()) {
            s.error = "the temporary folder " + tempDir + " is not an absolute path; pass --sandbox DIR";
            return s;
        }
        const fs::path temp = fs::weakly_canonical(tempDir, ec);
        if (!homeDir.empty() && !ec && temp == fs::weakly_canonical(homeDir, ec)) {
            s.error = "the temporary folder is the home folder; pass --sandbox DIR";
            return s;
        }
        std::string pattern = withSlash(tempDir) + "engine-host-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the
        // real folder name.
        if (!mkdtemp(pattern.data())) {
            s.error = "cannot make a sandbox under " + tempDir + ": " + std::strerror(errno);
            return s;
        }
        s.root = withSlash(pattern);
        // Set before the later steps can fail, so removeSandbox can still delete the fresh folder
        // after an error.
        s.created = true;
    } else {
        if (!fs::is_directory(given, ec)) {
            s.error = "--sandbox " + given + " is not an existing folder";
            return s;
        }
        // Absolute and canonical, so that the sandbox checks of every write compare real paths.
        const fs::path root = fs::canonical(given, ec);
        if (ec) {
            s.error = "--sandbox " + given + ": " + ec.message();
            return s;
        }
        if (root == root.root_path()) {
            s.error = "--sandbox " + given + " is the root folder; pass a folder of its own";
            return s;
        }
        if (!homeDir.empty()) {
            // For home /home/u, the root /home matches in all its parts and is refused;
            // /home/u/box differs at box and passes.
            const fs::path home = fs::weakly_canonical(homeDir, ec);
            // root is home or one of its ancestors when home starts with all of root's parts.
            if (!ec && std::mismatch(root.begin(), root.end(), home.begin(), home.end()).first == root.end()) {
                s.error = "--sandbox " + given + " is the home folder or holds it; pass a folder of its own";
                return s;
            }
        }
        if (!holdsOnlyASandboxTree(root)) {
            s.error = "--sandbox " + given + " holds other files; pass an empty folder or an earlier run's sandbox";
            return s;
        }
        if (access(root.c_str(), W_OK | X_OK) != 0) {
            s.error = "--sandbox " + given + " is not writable";
            return s;
        }
        s.root = withSlash(root.string());
    }
    s.writable = s.root + "files/";
    // EEXIST is normal for a reused sandbox, but a plain file or a link gives it too, hence the
    // test that follows.
    if (mkdir(s.writable.c_str(), 0755) != 0 && errno != EEXIST) {
        s.error = "cannot create " + s.writable + ": " + std::strerror(errno);
        return s;
    }
    // Without the trailing slash, so that a link named files is seen as the link it is.
    const std::string filesEntry = s.root + "files";
    // is_directory follows links, so the link test is needed beside it.
    if (fs::is_symlink(fs::symlink_status(filesEntry, ec)) || !fs::is_directory(filesEntry, ec)) {
        s.error = s.writable + " is not a folder inside the sandbox";
        return s;
    }
    s.ok = true;
    return s;
}

// Deletes only a folder prepareSandbox made, never one the user gave. keepSandbox is not consulted
// here, so the caller must decide whether to call. An empty result means removed or nothing to do.
std::string removeSandbox(const Sandbox& sandbox) {
    if (!sandbox.created || sandbox.root.empty()) return "";
    std::error_code ec;
    std::filesystem::remove_all(sandbox.root, ec);
    return ec ? "cannot remove the sandbox " + sandbox.root + ": " + ec.message() : "";
}

// "say  a  b" followed by a carriage return gives name "say", args "a" and "b", and rest "a  b"
// with its inner spacing kept. A blank line leaves all three empty.
CommandLine splitCommandLine(const std::string& line) {
    CommandLine c;
    std::istringstream in(line);
    in >> c.name;
    std::string word;
    while (in >> word) c.args.push_back(word);
    // Only whitespace can precede the first word, so the first match is the name itself. An empty
    // name would match at 0, hence the test below.
    const auto start = line.find(c.name);
    if (!c.name.empty() && start != std::string::npos) {
        const auto after = line.find_first_not_of(" \t", start + c.name.size());
        if (after != std::string::npos) c.rest = line.substr(after);
        while (!c.rest.empty() && (c.rest.back() == '\r' || c.rest.back() == ' ' || c.rest.back() == '\t'))
            c.rest.pop_back();
    }
    return c;
}

} // namespace engine::host
