// A quick read of the sprite sheets the game ships, straight into what the frame cache uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::sheet {

/** One frame's fields as the sheet gives them; a field the sheet leaves out is "" (or false). */
struct RawFrame {
    std::string name;
    std::string frame;
    std::string offset;
    std::string sourceSize;
    bool rotated = false;
};

struct PlainSheet {
    int format = 0;
    std::string textureFileName;
    std::string size;
    std::vector<RawFrame> frames;  // in byte order of the names, each name once
};

/**
 * Reads a sheet of format 1 or 2 written in the plain XML form (see PlainXml.h) without
 * building the property list's tree: a plist holding one dict of "frames" (a dict of frame
 * dicts whose values are strings, integers and booleans) and "metadata" (its "format" the
 * integer 1 or 2). "frame", "offset" and "sourceSize" must be strings, "rotated" a boolean,
 * "textureFileName" and "size" strings; other keys of a frame or of the metadata are skipped.
 *
 * A frame name listed twice keeps its last frame, as the property list's dict keeps a repeated
 * key's last value. False for anything else (another shape or format, a field repeated within
 * a frame or the metadata, other elements or text, XML outside the plain form): the caller
 * then reads the property list in full, which gives its answer and its log lines. True means
 * that read would give the same fields.
 */
bool readPlainSheet(const char* data, size_t size, PlainSheet& out);

}  // namespace engine::sheet
