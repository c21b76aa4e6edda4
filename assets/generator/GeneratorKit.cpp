// The generator's shared makers: PNG and JPEG placeholders, sprite sheets, and the table documents' additions.
#include "GeneratorKit.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace generator {
namespace {

// Most significant byte first, the order PNG needs: 256 goes out as 00 00 01 00.
void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length written first counts `data` alone, while the CRC also covers the four type letters,
// so type and data are joined before the sum. An empty chunk such as IEND still gets length 0 and
// a CRC over its name. `type` must have at least four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A generated document that lacks the shape an addition relies on is a fault of the generator itself.
void shapeFault(const std::string& what) {
    std::fprintf(stderr, "resource-generator: %s\n", what.c_str());
    // Ends the process, so the callers below may use their search position without a second check.
    std::exit(1);
}

}  // namespace

std::string png(int w, int h) {
    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    // The explicit length keeps the zero bytes, which would otherwise end the literal early.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, no filter, no interlace
    // Each row is one filter byte (0, none) and four bytes per pixel, so 2 by 1 gives 9 bytes; all
    // zeros means fully transparent. The sum is done in size_t so that large sizes do not overflow
    // an int.
    const std::string raw(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 4), '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    // `size` goes in as the room available and comes back as the bytes used, hence the resize that
    // follows.
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

std::string jpg(int w, int h) {
    // Start marker, then a baseline frame header whose length 17 counts itself: 2 + 1 depth + 4
    // size + 1 count + 9 component bytes.
    std::string out = {'\xFF', '\xD8', '\xFF', '\xC0', 0, 17, 8};
    // Height comes before width, two bytes each: 1136 by 640 becomes 02 80 04 70. Values above
    // 65535 lose their upper bits.
    for (int v : {h, w}) {
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    out += std::string(1, 3) + std::string(9, 1) + "\xFF\xD9";
    return out;
}

Files sheet(const std::string& plist, const std::vector<Frame>& frames) {
    const std::string image = plist.substr(0, plist.rfind('.')) + ".png";
    int width = 0;
    // Starts at 1, so a sheet without frames still states a height of 1.
    int height = 1;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    // `width` doubles as the next frame's x: frames of 20x47 and 8x47 land at x 0 and 20 on a
    // 28x47 texture.
    for (const Frame& f : frames) {
        const std::string size = std::to_string(f.w) + "," + std::to_string(f.h);
        xml += std::string("<key>") + f.name + "</key>\n<dict>\n<key>frame</key><string>{{" + std::to_string(width) +
               ",0},{" + size + "}}</string>\n<key>offset</key><string>{0,0}</string>\n<key>rotated</key><false/>\n"
               "<key>sourceColorRect</key><string>{{0,0},{" + size + "}}</string>\n<key>sourceSize</key><string>{" +
               size + "}</string>\n</dict>\n";
        width += f.w;
        if (f.h > height) height = f.h;
    }
    xml += "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n<key>textureFileName</key><string>" +
           image.substr(image.rfind('/') + 1) + "</string>\n<key>size</key><string>{" + std::to_string(width) + "," +
           std::to_string(height) + "}</string>\n</dict>\n</dict>\n</plist>\n";
    return {{plist, xml}, {image, png(width, height)}};
}

// The pointer leads into the vector's own element, so adding to `files` may leave it dangling.
// With duplicate names the first one is found.
std::string* find(Files& files, const std::string& name) {
    for (auto& [file, bytes] : files) {
        if (file == name) return &bytes;
    }
    return nullptr;
}

void appendRows(std::string& document, const std::string& rows) {
    // Searching from the back picks the list that closes last, and `end` is its closing bracket,
    // so new rows go in just before it.
    const std::size_t end = document.rfind("]}}");
    if (end == std::string::npos) shapeFault("a table without a row list");
    // Only an empty list has its opening bracket right before `end`; a comma there would break the
    // JSON.
    const bool empty = end > 0 && document[end - 1] == '[';
    document.insert(end, (empty ? "" : ",") + rows);
}

void appendMembers(std::string& document, const std::string& members) {
    // The last two braces close the inner object and the document, so members land in the inner
    // object even if its last member is an object itself.
    const std::size_t end = document.rfind("}}");
    if (end == std::string::npos) shapeFault("a document without an inner object");
    const bool empty = end > 0 && document[end - 1] == '{';
    document.insert(end, (empty ? "" : ",") + members);
}

void extendRow(std::string& document, const std::string& key, const std::string& members) {
    const std::size_t at = document.find(key);
    if (at == std::string::npos) shapeFault("no row " + key);
    // The comma goes after the new members, so `key` must end with its own comma and have another
    // member behind it: "a":1, plus "b":2 gives "a":1,"b":2, and then the rest of the row. Only
    // the first match is extended.
    document.insert(at + key.size(), members + ",");
}

}  // namespace generator
