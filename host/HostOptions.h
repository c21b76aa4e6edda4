// Command-line options of engine-host and the sandbox it runs in.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::host {

struct HostOptions {
    /** --res DIR: the packaged root (required). */
    std::string resDir;
    /** --sandbox DIR: the sandbox root; empty means a fresh temporary folder. */
    std::string sandboxDir;
    /** --frame WxH. */
    int frameWidth = 1024;
    int frameHeight = 768;
    /** --frames N: stop after N frames; -1 runs until the director ends or "quit". */
    long frames = -1;
    /** --device key=value (repeatable), in the order given. */
    std::vector<std::pair<std::string, std::string>> device;
    /** --dpi N. */
    int dpi = 160;
    /** --xapk PATH. */
    std::string xapk;
    /** --keep-sandbox: a fresh temporary sandbox stays after the run (it is removed otherwise). */
    bool keepSandbox = false;
};

struct ParseResult {
    bool ok = false;
    /** --help was asked for (ok is false, error empty). */
    bool help = false;
    std::string error;
    HostOptions options;
};

/** Parses argv[1..]; never touches the file system. Unknown options and bad values are errors. */
ParseResult parseHostOptions(int argc, const char* const* argv);

std::string usageText();

struct Sandbox {
    bool ok = false;
    std::string error;
    /** The sandbox root, ending in "/". */
    std::string root;
    /** root + "files/", which is created when missing. */
    std::string writable;
    /** True when the root was made here (a fresh temporary folder). */
    bool created = false;
};

/**
 * With `given` empty, makes a fresh folder with mkdtemp under `tempDir` (the system
 * temporary folder), which must be an absolute path, refusing the home folder itself. With
 * `given` set, the folder must already exist, be writable and be empty or hold only the
 * "files" folder of an earlier run; it is made absolute and canonical (a relative name is
 * taken from the working folder), and "/", the home folder and every folder above it are
 * refused. Either way only root + "files/" is created inside it, and only once every check
 * passed; nothing outside the root is created or deleted.
 */
Sandbox prepareSandbox(const std::string& given, const std::string& tempDir, const std::string& homeDir);

/** Removes a sandbox this run made (created); a given one is never removed. Returns an error text or "". */
std::string removeSandbox(const Sandbox& sandbox);

/** Checks --res: it must name an existing folder. Returns an error text or "". */
std::string checkResDir(const std::string& resDir);

/** One standard-input command split into its name and arguments (blank-separated). */
struct CommandLine {
    std::string name;
    std::vector<std::string> args;
    /** Everything after the name, leading blanks dropped (for arguments holding blanks, like JSON). */
    std::string rest;
};
CommandLine splitCommandLine(const std::string& line);

} // namespace engine::host
