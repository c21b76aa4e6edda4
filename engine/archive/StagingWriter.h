// StagingWriter: creates folders and files below one held-open folder, never following a link.
#pragma once

#include <string>

namespace engine {

/**
 * Writes an archive's entries below a staging folder without walking each path from "/":
 * the folder is opened once, and every entry is made with mkdirat / openat relative to the
 * descriptors of folders already opened below it (O_NOFOLLOW on every component, so a link
 * planted anywhere below the folder is refused rather than followed). The folder of the last
 * entry stays open, so consecutive entries of one folder cost no lookup of their parents.
 *
 * Names must be clean relative names (no empty, "." or ".." component, not absolute, no NUL);
 * anything else is refused. Folders get mode 0755, files 0644, whatever the umask. A file that
 * exists already (an earlier entry of the same name, or a link) is unlinked, never opened, and
 * made afresh; a folder where a file is asked for, or a file or link where a folder is
 * needed, fails. At most two descriptors are held at any time. Not thread-safe; one per
 * extraction.
 */
class StagingWriter {
public:
    /** Opens `root` (which must be a folder, not a link); see ok(). */
    explicit StagingWriter(const std::string& root);
    ~StagingWriter();
    StagingWriter(const StagingWriter&) = delete;
    StagingWriter& operator=(const StagingWriter&) = delete;

    bool ok() const { return _root >= 0; }
    /** Creates the folder `rel` and its missing parents; false with `error` set on failure. */
    bool makeFolder(const std::string& rel, std::string& error);
    /** Creates the file `rel` (and its missing parent folders) and returns a descriptor open
     *  for writing that the caller closes; -1 with `error` set on failure. */
    int createFile(const std::string& rel, std::string& error);

private:
    // The descriptor of folder `rel` below the root (created when missing), or -1.
    int folder(const std::string& rel, std::string& error);
    void forgetCurrent();

    int _root = -1;
    int _current = -1;          // the folder last asked for, below the root
    std::string _currentRel;    // its name relative to the root
    bool _fileModeRight = false;  // a file made here came out 0644 without a change of mode
};

} // namespace engine
