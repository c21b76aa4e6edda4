// StagingWriter: mkdirat / openat below held folder descriptors, O_NOFOLLOW on every component.
#include "engine/archive/StagingWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

bool cleanComponent(std::string_view part) { return !part.empty() && part != "." && part != ".."; }

bool cleanName(const std::string& rel) {
    if (rel.empty() || rel[0] == '/' || rel.find('\0') != std::string::npos) return false;
    for (size_t at = 0; at <= rel.size();) {
        size_t slash = rel.find('/', at);
        if (slash == std::string::npos) slash = rel.size();
        if (!cleanComponent(std::string_view(rel).substr(at, slash - at))) return false;
        at = slash + 1;
    }
    return true;
}

std::string reason(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

// The mode must not depend on the umask. A change of mode is a metadata write as costly as
// making the file, so it is made only where the umask took bits away.
void ensureMode(int fd, mode_t mode) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

} // namespace

StagingWriter::StagingWriter(const std::string& root) {
    _root = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

StagingWriter::~StagingWriter() {
    forgetCurrent();
    if (_root >= 0) ::close(_root);
}

void StagingWriter::forgetCurrent() {
    if (_current >= 0) ::close(_current);
    _current = -1;
    _currentRel.clear();
}

int StagingWriter::folder(const std::string& rel, std::string& error) {
    if (rel.empty()) return _root;
    if (_current >= 0 && rel == _currentRel) return _current;
    // A folder below the one last used starts from it; any other from the root.
    int at = _root;
    size_t from = 0;
    if (_current >= 0 && rel.size() > _currentRel.size() && rel.compare(0, _currentRel.size(), _currentRel) == 0 &&
        rel[_currentRel.size()] == '/') {
        at = _current;
        from = _currentRel.size() + 1;
    }
    const int start = at;
    while (from < rel.size()) {
        size_t slash = rel.find('/', from);
        if (slash == std::string::npos) slash = rel.size();
        const std::string part = rel.substr(from, slash - from);
        const bool made = ::mkdirat(at, part.c_str(), 0755) == 0;
        if (!made && errno != EEXIST) {
            error = reason("cannot create a folder", errno);
            if (at != _root && at != start) ::close(at);
            return -1;
        }
        // What stands there now is opened only when it is a real folder: a link is refused.
        const int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int openErrno = errno;
        if (at != _root && at != start) ::close(at);
        if (next < 0) {
            error = openErrno == ELOOP || openErrno == ENOTDIR ? "a link or a file stands where a folder is needed"
                                                               : reason("cannot open a folder", openErrno);
            return -1;
        }
        if (made) ensureMode(next, 0755);
        at = next;
        from = slash + 1;
    }
    forgetCurrent();
    _current = at;
    _currentRel = rel;
    return at;
}

bool StagingWriter::makeFolder(const std::string& rel, std::string& error) {
    if (!ok()) {
        error = "the staging folder is not open";
        return false;
    }
    if (!cleanName(rel)) {
        error = "a name that is not a clean relative name";
        return false;
    }
    const int fd = folder(rel, error);
    if (fd < 0) return false;
    ensureMode(fd, 0755);
    return true;
}

int StagingWriter::createFile(const std::string& rel, std::string& error) {
    if (!ok()) {
        error = "the staging folder is not open";
        return -1;
    }
    if (!cleanName(rel)) {
        error = "a name that is not a clean relative name";
        return -1;
    }
    const size_t slash = rel.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : rel.substr(0, slash);
    const std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
    const int dir = folder(parent, error);
    if (dir < 0) return -1;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(dir, name.c_str(), kFlags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // An earlier entry of that name, or a link: replaced, never written through.
        if (::unlinkat(dir, name.c_str(), 0) != 0) {
            error = errno == EISDIR ? "a folder stands where a file is needed" : reason("cannot replace a file", errno);
            return -1;
        }
        fd = ::openat(dir, name.c_str(), kFlags, 0644);
    }
    if (fd < 0) {
        error = reason("cannot create a file", errno);
        return -1;
    }
    // The umask is the process's and nothing here changes it: once a file made by this writer
    // came out 0644, every later one does too, and its look at the mode is spared.
    if (!_fileModeRight) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) == 0644) {
            _fileModeRight = true;
        } else {
            ::fchmod(fd, 0644);
        }
    }
    return fd;
}

} // namespace engine
