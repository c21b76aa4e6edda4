// The resource generator's file writer and placeholder art: PNG and JPEG headers, sprite sheets, compressed PVR textures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace generator {

/** Writes files below a root, making their folders; an existing file is replaced. */
class Writer {
public:
    explicit Writer(std::filesystem::path root) : _root(std::move(root)) {}

    void file(const std::string& relative, const std::string& bytes);
    /** False once any file could not be written (each failure is one line on stderr). */
    bool ok() const { return _ok; }

private:
    std::filesystem::path _root;
    bool _ok = true;
};

struct Frame {
    std::string name;
    int w;
    int h;
};

/** A transparent 8-bit RGBA PNG of that size. */
std::string png(int w, int h);
/** A JPEG of only its start and frame header: enough for the image probe to read its size. */
std::string jpg(int w, int h);
/** A compressed PVR texture of that size: the CCZ container around a PVR v3 header without pixels. */
std::string pvrCcz(int w, int h);
/** A format-2 sprite sheet whose frames sit in a row, and its texture beside it (same name, ".png"). */
void sheet(Writer& w, const std::string& plist, const std::vector<Frame>& frames);
/** A particle file whose particles live that long, drawn with that texture. */
std::string particles(double seconds, const std::string& texture);

}  // namespace generator
