// The TMX reader over expat: element context, attribute checks and layer data decoding.
#include "engine/tilemap/TMXParser.h"

#include "engine/files/PlainXml.h"

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace engine {
namespace {

// Reads TMX text into a TMXMapInfo by reacting to element starts, ends and text in document order,
// without keeping a tree. The plain reader is tried first when asked for; if it gives up, a fresh
// Reader goes through the document again under expat with the same handlers. Those handlers share
// a stack of open element names, which decides what a child means, and the first error, which
// turns later handlers into no-ops. An external tileset goes through the same path as a nested
// document. The caller's map is filled only after the whole parse has succeeded.
constexpr int kMaxDepth = 64;
// Limit for tile width and height, spacing and margin. Values up to 65536 convert to float
// exactly, which the tile Size relies on.
constexpr int kMaxTileSide = 1 << 16;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one number: " 12 " gives 12, while "12px" stops early and is
// refused. Empty text and values beyond long long are refused too. from_chars takes no leading
// plus, so "+5" fails here although toFloat accepts it.
std::optional<long long> toInteger(std::string_view s) {
    s = trimmed(s);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> toFloat(std::string_view s) {
    s = trimmed(s);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan" as numbers; the finite test keeps them out of
    // positions and sizes.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    // Converting a double beyond float's range is undefined, so the range is checked before the
    // cast.
    if (std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// Decimal digits only (no sign), up to 2^32 - 1: a gid with its flip bits.
std::optional<uint32_t> parseDigits(const char* b, const char* e) {
    // 4294967295 has ten digits, so a longer text can fit only through leading zeros:
    // "000000000007" is cut down to "7". Empty input ends in a refusal here as well.
    if (b == e || e - b > 10) {
        // Leading zeros may make a long but small number.
        while (e - b > 1 && *b == '0') ++b;
        if (b == e || e - b > 10) return std::nullopt;
    }
    // Ten digits reach at most 9999999999, which 64 bits hold, so the sum cannot wrap before the
    // range check below.
    uint64_t v = 0;
    for (const char* p = b; p != e; ++p) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge value and the
        // single test d > 9 catches both sides.
        const unsigned d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (d > 9) return std::nullopt;
        v = v * 10 + d;
    }
    if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(v);
}

std::optional<uint32_t> toGid(std::string_view s) {
    s = trimmed(s);
    return parseDigits(s.data(), s.data() + s.size());
}

// Gives the six-bit value of a character, or -1 for anything else. '=' is among the refused ones,
// so padding has to be handled before this is called.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict Base64: whole quartets, padding only at the very end.
bool decodeBase64(std::string_view text, std::string& out) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!isSpace(c)) clean.push_back(c);
    }
    // Whitespace is already gone, so line breaks and indentation in the file do not count towards
    // the quartets. Empty text passes and decodes to no bytes.
    if (clean.size() % 4 != 0) return false;
    out.clear();
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + static_cast<size_t>(k)];
            // Padding is accepted only as the third or fourth character of the last quartet.
            // Anywhere else '=' falls through to the checks below and fails.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v[k] = 0;
                continue;
            }
            if (pad > 0) return false;  // data after padding
            v[k] = base64Value(c);
            if (v[k] < 0) return false;
        }
        // Four six-bit values make 24 bits, or three bytes, less one byte for each padding
        // character. "TQ==" gives 19, 16, 0, 0, so the triple is 0x4D0000 and only the byte 0x4D
        // is written.
        const uint32_t triple = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                                (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<char>((triple >> 16) & 0xFF));
        if (pad < 2) out.push_back(static_cast<char>((triple >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(triple & 0xFF));
    }
    return true;
}

// Inflates exactly `expected` bytes; a stream that is longer, shorter or corrupt fails.
bool inflateExactly(const std::string& in, bool gzip, size_t expected, std::string& out) {
    // zlib counts in uInt. The second test uses >= because the buffer below is one byte larger
    // than expected.
    if (in.size() > std::numeric_limits<uInt>::max() || expected >= std::numeric_limits<uInt>::max()) return false;
    z_stream zs{};
    // Window bits of 15 expect a zlib header; adding 16 makes zlib expect a gzip header instead.
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) return false;
    // The spare byte exposes a stream that is too long: one extra byte still fits, and the
    // produced count then differs from expected. It also caps the output, whatever size the stream
    // would inflate to.
    out.assign(expected + 1, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // All input and the full output buffer are given at once, so a single call must reach the end
    // of the stream. Any other result means corrupt, cut off or too long.
    const int ret = inflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (ret != Z_STREAM_END || produced != expected) return false;
    out.resize(expected);
    return true;
}

// Declared ahead because Reader and this function call each other: it builds a Reader, and that
// Reader comes back here for an external tileset.
bool readDocument(std::string_view xml, const TMXTilesetLoader& loader, bool tilesetFile, bool plainFirst,
                  TMXMapInfo& map, TMXTilesetInfo& tsx, std::string& error);

// Holds the state of one pass over one document, so each attempt needs a new instance. The public
// runs drive the private handlers start, end and text, which write straight into the map given to
// the constructor; after a failure that map may be half filled.
class Reader {
public:
    Reader(TMXMapInfo& map, const TMXTilesetLoader& loader, bool tilesetFile, bool plainFirst)
        : _map(map), _loader(loader), _tilesetFile(tilesetFile), _plainFirst(plainFirst) {}

    /** The quick read of a plain document: false in `answered` when it gave up (then nothing
     *  this reader holds counts and expat must read the document with a fresh one). */
    bool runPlain(std::string_view xml, bool& answered, std::string& error) {
        // The plain reader drives this object's own handlers, so both routes apply the same
        // element and attribute rules. _parser stays null here, and fail() then only records the
        // error.
        answered = plainxml::read(xml.data(), xml.size(), *this);
        if (!answered) return false;
        if (_error.empty() && !_sawRoot) _error = "no root element";
        if (!_error.empty()) {
            error = _error;
            return false;
        }
        return true;
    }

    bool run(std::string_view xml, std::string& error) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        if (!p) {
            error = "out of memory";
            return false;
        }
        // Set before parsing begins, because fail() needs it to stop expat from inside a handler.
        _parser = p;
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &Reader::onStart, &Reader::onEnd);
        XML_SetCharacterDataHandler(p, &Reader::onText);
        XML_SetEntityDeclHandler(p, &Reader::onEntity);
        bool ok = true;
        // Fed in slices: expat takes an int length.
        constexpr size_t kSlice = 1 << 20;
        size_t at = 0;
        do {
            // A document of 2.5 MiB goes in as three slices, and only the last is marked final.
            // Empty input still goes through the loop once, as a final slice of length 0, so expat
            // gets to report it.
            const size_t n = std::min(kSlice, xml.size() - at);
            const bool final = at + n == xml.size();
            if (XML_Parse(p, xml.data() + at, static_cast<int>(n), final) != XML_STATUS_OK) {
                ok = false;
                // A handler that called fail() also makes XML_Parse return an error. Its own
                // message says more than expat's "parsing aborted", so it is kept.
                if (_error.empty()) {
                    _error = std::string("malformed XML at line ") + std::to_string(XML_GetCurrentLineNumber(p)) +
                             ": " + XML_ErrorString(XML_GetErrorCode(p));
                }
                break;
            }
            at += n;
        } while (at < xml.size());
        XML_ParserFree(p);
        if (ok && _error.empty() && !_sawRoot) _error = "no root element";
        if (!_error.empty()) {
            error = _error;
            return false;
        }
        return true;
    }

    // Not const, so that readDocument can move the result out once the run has succeeded.
    TMXTilesetInfo& tilesetFileInfo() { return _tsx; }

private:
    // Lets the plain reader call the private handlers below.
    template <class>
    friend class plainxml::Reader;
    using Attrs = const XML_Char**;

    bool failed() const { return !_error.empty(); }

    // The attributes are a flat array of name and value pointers closed by a null, hence the step
    // of two. An absent attribute gives null, which callers tell apart from an empty value.
    static const char* attr(Attrs a, const char* name) {
        for (int i = 0; a[i]; i += 2) {
            if (std::string_view(a[i]) == name) return a[i + 1];
        }
        return nullptr;
    }

    void fail(std::string why) {
        // The first error is the cause; later ones would mostly be its consequences, so they are
        // dropped.
        if (!_error.empty()) return;
        _error = std::move(why);
        // Stops for good, not to be resumed. Expat may still deliver a pending callback after
        // this, which is one reason the handlers test _error first.
        if (_parser) XML_StopParser(_parser, XML_FALSE);
    }

    // An integer attribute: absent gives `fallback`; present must be a number in [lo, hi].
    std::optional<long long> intAttr(Attrs a, const char* name, long long fallback, long long lo, long long hi) {
        const char* text = attr(a, name);
        // The fallback is not checked against the range. startMap uses this: with fallback 0 and
        // lower bound 1, a missing width comes back as 0, while a written "0" fails here as a bad
        // value.
        if (!text) return fallback;
        const auto v = toInteger(text);
        if (!v || *v < lo || *v > hi) {
            fail(std::string("bad ") + name + " \"" + text + "\"");
            return std::nullopt;
        }
        return v;
    }

    std::optional<float> floatAttr(Attrs a, const char* name) {
        const char* text = attr(a, name);
        // A missing coordinate or size counts as 0; one that is present but unreadable fails the
        // document.
        if (!text) return 0.f;
        const auto v = toFloat(text);
        if (!v) fail(std::string("bad ") + name + " \"" + text + "\"");
        return v;
    }

    // Expat takes plain functions, so these pass each event on to the Reader registered as user
    // data.
    static void onStart(void* self, const XML_Char* name, Attrs a) { static_cast<Reader*>(self)->start(name, a); }
    static void onEnd(void* self, const XML_Char* name) { static_cast<Reader*>(self)->end(name); }
    static void onText(void* self, const XML_Char* s, int len) { static_cast<Reader*>(self)->text(s, len); }
    // Refusing the declaration itself ends the parse before a reference could expand into a large
    // amount of text.
    static void onEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(self)->fail("entity declarations are not allowed");
    }

    // Handles an opening tag by its parent's name. A recognised element stays on the stack until
    // end() pops it; an unknown one is removed again by skip(). The strings in the attribute array
    // belong to the parser, so whatever is needed later is copied.
    void start(std::string_view name, Attrs a) {
        if (!_error.empty()) return;
        // Skipped elements count as well, so unknown content cannot nest without limit. The 65th
        // level fails.
        if (++_depth > kMaxDepth) return fail("elements nested too deeply");
        if (_skip > 0) {
            ++_skip;
            return;
        }
        // A copy: pushing the new element may move the strings of the stack.
        const std::string parent = _stack.empty() ? std::string() : _stack.back();
        _stack.emplace_back(name);
        // Element names are not empty, so an empty parent means that this is the root.
        if (parent.empty()) {
            _sawRoot = true;
            if (_tilesetFile) {
                if (name != "tileset") return fail("the tileset file's root is not <tileset>");
                return startTileset(a, _tsx);
            }
            if (name != "map") return fail("the root is not <map>");
            return startMap(a);
        }
        // Tested before the parent, so one place serves every owner; startProperties picks the
        // owner or skips the block.
        if (name == "properties") return startProperties(parent);
        if (parent == "properties") {
            if (name == "property" && _props) return startProperty(a);
            return skip();
        }
        if (parent == "map") {
            if (name == "tileset") {
                // The entry must exist before its attributes are read, since startTileset fills it
                // in place. Growing the vector may move earlier entries, so older pointers into it
                // must not be used after this.
                _map.tilesets.emplace_back();
                return startTileset(a, _map.tilesets.back());
            }
            if (name == "layer") return startLayer(a);
            if (name == "objectgroup") return startGroup(a);
            return skip();
        }
        if (parent == "tileset") {
            if (name == "image") return startImage(a);
            return skip();
        }
        if (parent == "layer") {
            if (name == "data") return startData(a);
            return skip();
        }
        // Unlike elsewhere, unknown children are errors here, not skipped. Tile elements are
        // accepted only when the data names no encoding.
        if (parent == "data") {
            if (name == "chunk") return fail("chunked (infinite) maps are not supported");
            if (name == "tile" && _encoding.empty()) return addTile(a);
            return fail("unexpected <" + std::string(name) + "> in layer data");
        }
        if (parent == "objectgroup") {
            if (name == "object") return startObject(a);
            return skip();
        }
        if (parent == "object") {
            if (name == "polygon") return addPoints(a, "points");
            if (name == "polyline") return addPoints(a, "polylinePoints");
            return skip();
        }
        skip();
    }

    void end(std::string_view name) {
        if (!_error.empty()) return;
        // Mirrors start(), which counts a level before it looks at _skip.
        --_depth;
        if (_skip > 0) {
            --_skip;  // the skipped element left the stack when skipping began
            return;
        }
        const std::string_view parent =
            _stack.size() >= 2 ? std::string_view(_stack[_stack.size() - 2]) : std::string_view();
        // Only elements that start() accepted get this far. A layer inside a skipped element, for
        // example, never reaches endLayer, which counts on _map.layers having an entry.
        if (name == "property") endProperty();
        else if (name == "properties") _props = nullptr;
        else if (name == "data") endData();
        else if (name == "layer") endLayer();
        else if (name == "object" && parent == "objectgroup") endObject();
        _stack.pop_back();
    }

    void text(const XML_Char* s, int len) {
        // The parser may hand over one run of text in several pieces, so the branches below append
        // and never assign.
        if (!_error.empty() || _skip > 0 || len <= 0) return;
        if (_inData) {
            // Checked before appending, so the buffer stays within the limit set in startData.
            if (_dataText.size() + static_cast<size_t>(len) > _dataLimit) return fail("layer data longer than its size allows");
            _dataText.append(s, static_cast<size_t>(len));
        } else if (_inProperty && !_propHasValue) {
            // Text is the value only when the element has no value attribute; otherwise it is
            // ignored.
            _propText.append(s, static_cast<size_t>(len));
        }
    }

    // The unknown element and everything below it are left out.
    void skip() {
        // start() has already pushed the name, and end() will not pop it for a skipped element.
        // With an unknown a holding b, _skip goes 1 at a, 2 at b, 1 at the end of b and 0 at the
        // end of a, after which siblings are read normally.
        _stack.pop_back();
        _skip = 1;
    }

    // Runs before any child is read. Layers take their default size from the map and objects need
    // its height to flip y, so these fields must be set first.
    void startMap(Attrs a) {
        if (const char* inf = attr(a, "infinite"); inf && std::string_view(inf) != "0") {
            return fail("chunked (infinite) maps are not supported");
        }
        const char* orientation = attr(a, "orientation");
        const std::string_view o = orientation ? orientation : "";
        if (o == "orthogonal") _map.orientation = TMXOrientationOrtho;
        else if (o == "isometric") _map.orientation = TMXOrientationIso;
        else if (o == "staggered") _map.orientation = TMXOrientationStaggered;
        else return fail("unsupported orientation \"" + std::string(o) + "\"");
        // The stagger attributes are read for this orientation only. A missing axis counts as y
        // and a missing index as odd.
        if (_map.orientation == TMXOrientationStaggered) {
            const char* axis = attr(a, "staggeraxis");
            if (axis && std::string_view(axis) != "y") return fail("unsupported stagger axis \"" + std::string(axis) + "\"");
            const char* index = attr(a, "staggerindex");
            const std::string_view i = index ? index : "odd";
            if (i == "odd") _map.staggerIndex = TMXStaggerIndex_Odd;
            else if (i == "even") _map.staggerIndex = TMXStaggerIndex_Even;
            else return fail("unsupported stagger index \"" + std::string(i) + "\"");
        }
        const auto w = intAttr(a, "width", 0, 1, kTMXMaxLayerTiles);
        const auto h = intAttr(a, "height", 0, 1, kTMXMaxLayerTiles);
        const auto tw = intAttr(a, "tilewidth", 0, 1, kMaxTileSide);
        const auto th = intAttr(a, "tileheight", 0, 1, kMaxTileSide);
        if (!w || !h || !tw || !th) return;
        // intAttr already refused a written zero, so a zero here means that the attribute is
        // missing.
        if (*w == 0 || *h == 0 || *tw == 0 || *th == 0) return fail("the map needs width, height, tilewidth and tileheight");
        // Both sides may be within range while their product is not, so it is formed in 64 bits
        // before anything is narrowed to int.
        if (static_cast<uint64_t>(*w) * static_cast<uint64_t>(*h) > kTMXMaxLayerTiles) return fail("the map is too large");
        _map.width = static_cast<int>(*w);
        _map.height = static_cast<int>(*h);
        _map.tileWidth = static_cast<int>(*tw);
        _map.tileHeight = static_cast<int>(*th);
    }

    void startTileset(Attrs a, TMXTilesetInfo& ts) {
        // firstgid belongs to the map's own element and defaults to 1. In a tileset file it is not
        // read; loadExternal supplies it.
        if (!_tilesetFile) {
            const auto first = intAttr(a, "firstgid", 1, 1, kTMXGidMask);
            if (!first) return;
            ts.firstGid = static_cast<uint32_t>(*first);
        }
        if (const char* source = attr(a, "source")) {
            // This limits external loading to one level, so tileset files cannot refer to each
            // other in a circle.
            if (_tilesetFile) return fail("a tileset file may not name another one");
            return loadExternal(source, ts);
        }
        readTilesetAttrs(a, ts);
    }

    void readTilesetAttrs(Attrs a, TMXTilesetInfo& ts) {
        if (const char* n = attr(a, "name")) ts.name = n;
        const auto tw = intAttr(a, "tilewidth", 0, 0, kMaxTileSide);
        const auto th = intAttr(a, "tileheight", 0, 0, kMaxTileSide);
        const auto spacing = intAttr(a, "spacing", 0, 0, kMaxTileSide);
        const auto margin = intAttr(a, "margin", 0, 0, kMaxTileSide);
        if (!tw || !th || !spacing || !margin) return;
        ts.tileSize = Size(static_cast<float>(*tw), static_cast<float>(*th));
        ts.spacing = static_cast<int>(*spacing);
        ts.margin = static_cast<int>(*margin);
        // Points into _map.tilesets for the image child that follows. Each tileset start that
        // succeeds either sets this again or clears it, so it does not outlive a later growth of
        // the vector.
        _tileset = &ts;
    }

    void loadExternal(const std::string& source, TMXTilesetInfo& ts) {
        std::string text;
        // An empty loader is treated like a failed read: a map without external tilesets parses
        // without one.
        if (!_loader || !_loader(source, text)) return fail("cannot read tileset \"" + source + "\"");
        TMXMapInfo unused;
        TMXTilesetInfo read;
        std::string why;
        // The nested reader is in tileset mode and fills only the tileset, so the map argument is
        // a dummy. _plainFirst is handed on so that the nested file takes the same route as the
        // map.
        if (!readDocument(text, _loader, true, _plainFirst, unused, read, why)) {
            return fail("tileset \"" + source + "\": " + why);
        }
        // The move replaces the whole entry, so the first gid from the map is saved and put back.
        // With firstgid 33 in the map, the entry still starts at 33 afterwards.
        const uint32_t first = ts.firstGid;
        ts = std::move(read);
        ts.firstGid = first;
        ts.source = source;
        _tileset = nullptr;  // the map's own element carries nothing more
    }

    void startImage(Attrs a) {
        TMXTilesetInfo* ts = _tilesetFile ? &_tsx : _tileset;
        const auto w = intAttr(a, "width", 0, 0, std::numeric_limits<int>::max());
        const auto h = intAttr(a, "height", 0, 0, std::numeric_limits<int>::max());
        // ts is null when the map's element named an external file. An image inside that element
        // is then ignored, though its size must still be valid.
        if (!w || !h || !ts) return;
        if (const char* s = attr(a, "source")) ts->imageSource = s;
        ts->imageSize = Size(static_cast<float>(*w), static_cast<float>(*h));
    }

    void startLayer(Attrs a) {
        // Added at once, so children can reach the layer through back(). Nested layers are
        // skipped, so it stays the last entry until it ends.
        _map.layers.emplace_back();
        TMXLayerInfo& layer = _map.layers.back();
        if (const char* n = attr(a, "name")) layer.name = n;
        // A layer without a size of its own takes the map's.
        const auto w = intAttr(a, "width", _map.width, 1, kTMXMaxLayerTiles);
        const auto h = intAttr(a, "height", _map.height, 1, kTMXMaxLayerTiles);
        if (!w || !h) return;
        if (static_cast<uint64_t>(*w) * static_cast<uint64_t>(*h) > kTMXMaxLayerTiles) return fail("layer too large");
        layer.width = static_cast<int>(*w);
        layer.height = static_cast<int>(*h);
        if (const char* v = attr(a, "visible")) layer.visible = std::string_view(v) != "0";
        if (const char* op = attr(a, "opacity")) {
            const auto o = toFloat(op);
            if (!o) return fail("bad opacity \"" + std::string(op) + "\"");
            // Clamped first, so the result fits a byte: 1.7 becomes 255, and 0.5 gives 127.5,
            // which rounds to 128.
            layer.opacity = static_cast<uint8_t>(std::lround(std::fmin(1.f, std::fmax(0.f, *o)) * 255.f));
        }
        // Reset for each layer, so that startData can spot a second data element and endLayer a
        // missing one.
        _sawData = false;
    }

    void startData(Attrs a) {
        if (_sawData) return fail("a layer with two <data> elements");
        _sawData = true;
        const char* enc = attr(a, "encoding");
        const char* comp = attr(a, "compression");
        // Copied into members because endData needs them after the attribute array is gone.
        _encoding = enc ? enc : "";
        _compression = comp ? comp : "";
        if (_encoding != "" && _encoding != "csv" && _encoding != "base64") {
            return fail("unknown layer encoding \"" + _encoding + "\"");
        }
        // Compression makes sense only on top of Base64, so CSV or tile elements with a
        // compression are refused. An empty attribute counts as none.
        if (!_compression.empty() && (_encoding != "base64" || (_compression != "zlib" && _compression != "gzip"))) {
            return fail("unsupported compression \"" + _compression + "\"");
        }
        const TMXLayerInfo& layer = _map.layers.back();
        // For a layer of 10 x 10 this is 100 tiles, and the text limit below becomes 100 * 24 +
        // 4096 = 6496 characters. The longest CSV value takes 11 with its comma.
        _expected = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
        // Generous for CSV with whitespace; bounds what outside data can make us hold.
        _dataLimit = _expected * 24 + 4096;
        _dataText.clear();
        _tiles.clear();
        _inData = true;
    }

    void addTile(Attrs a) {
        // Checked for each tile, so the list cannot outgrow the layer while the file is still
        // being read.
        if (_tiles.size() >= _expected) return fail("layer data longer than its size allows");
        // A tile element without a gid is an empty tile.
        uint32_t gid = 0;
        if (const char* g = attr(a, "gid")) {
            const auto v = toGid(g);
            if (!v) return fail("bad tile gid \"" + std::string(g) + "\"");
            gid = *v;
        }
        _tiles.push_back(gid);
    }

    // With no encoding the tile elements have already filled _tiles; the other two forms are
    // decoded here from the gathered text.
    void endData() {
        _inData = false;
        if (_encoding == "csv") decodeCsv();
        else if (_encoding == "base64") decodeBinary();
        if (!_error.empty()) return;
        // Guarantees that a parsed layer has exactly width * height gids, so a row and column
        // inside the layer index the list directly.
        if (_tiles.size() != _expected) {
            return fail("layer \"" + _map.layers.back().name + "\" holds " + std::to_string(_tiles.size()) +
                        " tiles, its size needs " + std::to_string(_expected));
        }
        _map.layers.back().gids = std::move(_tiles);
        // A moved-from vector has no guaranteed content, so it is cleared before the next use.
        _tiles.clear();
        _dataText.clear();
    }

    void decodeCsv() {
        _tiles.reserve(_expected);
        const char* p = _dataText.data();
        const char* const end = p + _dataText.size();
        while (true) {
            // Without a further comma the rest of the text is the last token. "1,2," ends with an
            // empty last token and gives two tiles; "1,,2" has an empty token in the middle and
            // fails, and so does wholly empty text.
            const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
            const bool lastToken = comma == nullptr;
            const char* b = p;
            const char* e = lastToken ? end : comma;
            while (b != e && isSpace(*b)) ++b;
            while (e != b && isSpace(e[-1])) --e;
            // One trailing comma is tolerated; empty values elsewhere are not.
            if (b == e && lastToken && !_tiles.empty()) break;
            const auto gid = parseDigits(b, e);
            if (!gid) {
                const std::string_view token(b, static_cast<size_t>(e - b));
                // Cut to 16 characters so that a long run of bad text does not fill the message.
                return fail("bad CSV value \"" + std::string(token.substr(0, 16)) + "\"");
            }
            if (_tiles.size() >= _expected) return fail("layer data longer than its size allows");
            _tiles.push_back(*gid);
            if (lastToken) break;
            p = comma + 1;
        }
    }

    void decodeBinary() {
        std::string bytes;
        if (!decodeBase64(_dataText, bytes)) return fail("bad Base64 in layer data");
        // Each tile is stored as four bytes.
        const size_t want = _expected * 4;
        if (!_compression.empty()) {
            std::string raw;
            if (!inflateExactly(bytes, _compression == "gzip", want, raw)) {
                return fail("corrupt or wrong-sized " + _compression + " layer data");
            }
            bytes.swap(raw);
        }
        // Inflated data already has the right size; this check is for data that was not
        // compressed.
        if (bytes.size() != want) {
            return fail("layer data holds " + std::to_string(bytes.size()) + " bytes, its size needs " +
                        std::to_string(want));
        }
        _tiles.resize(_expected);
        for (size_t i = 0; i < _expected; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
            // The bytes are stored lowest first and joined by shifts, so the result does not
            // depend on the machine's byte order. 05 00 00 80 gives 0x80000005, with the high flag
            // bits kept.
            _tiles[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        }
    }

    void endLayer() {
        // Without this, a layer could end with a size but no gids.
        if (!_sawData) fail("layer \"" + _map.layers.back().name + "\" has no data");
    }

    void startGroup(Attrs a) {
        _map.objectGroups.emplace_back();
        if (const char* n = attr(a, "name")) _map.objectGroups.back().name = n;
    }

    void startObject(Attrs a) {
        // The object is built here, apart from the group, and appended by endObject once its
        // outline and properties have been read.
        _object = ValueMap();
        _objectProps = ValueMap();
        if (const char* n = attr(a, "name")) _object["name"] = Value(n);
        if (const char* t = attr(a, "type")) _object["type"] = Value(t);
        const auto x = floatAttr(a, "x");
        const auto y = floatAttr(a, "y");
        const auto w = floatAttr(a, "width");
        const auto h = floatAttr(a, "height");
        if (!x || !y || !w || !h) return;
        // Bottom-origin y, which the outline formulas of the game expect.
        const double mapHeight = static_cast<double>(_map.height) * _map.tileHeight;
        _object["x"] = Value(*x);
        // Computed in double and narrowed once. On a map of 10 rows of 32, a raw y of 64 with
        // height 32 gives 320 - 64 - 32 = 224, the object's lower edge measured from the bottom.
        _object["y"] = Value(static_cast<float>(mapHeight - *y - *h));
        _object["width"] = Value(*w);
        _object["height"] = Value(*h);
        if (const char* g = attr(a, "gid")) {
            const auto gid = toGid(g);
            if (!gid) return fail("bad object gid \"" + std::string(g) + "\"");
            // Layer gids keep their flip bits; an object's gid loses them here.
            _object["gid"] = Value(static_cast<int>(*gid & kTMXGidMask));
        }
    }

    // Splits the text at whitespace and each part at its comma: "0,0 32,16" gives two points. They
    // stay relative and unflipped, unlike the object's own y. A missing attribute stores an empty
    // list.
    void addPoints(Attrs a, const char* key) {
        const char* text = attr(a, "points");
        ValueVector points;
        std::string_view rest = text ? text : "";
        while (true) {
            rest = trimmed(rest);
            if (rest.empty()) break;
            size_t n = 0;
            while (n < rest.size() && !isSpace(rest[n])) ++n;
            const std::string_view pair = rest.substr(0, n);
            rest.remove_prefix(n);
            const size_t comma = pair.find(',');
            // A part without a comma is turned into a failed number, so one test below covers
            // every malformed point.
            const auto px = comma == std::string_view::npos ? std::nullopt : toFloat(pair.substr(0, comma));
            const auto py = comma == std::string_view::npos ? std::nullopt : toFloat(pair.substr(comma + 1));
            if (!px || !py) return fail("bad point \"" + std::string(pair.substr(0, 32)) + "\"");
            ValueMap point;
            point.emplace("x", *px);
            point.emplace("y", *py);
            points.emplace_back(std::move(point));
        }
        _object[key] = Value(std::move(points));
    }

    void endObject() {
        // The object's own keys win over properties of the same name.
        for (auto& [k, v] : _objectProps) _object.emplace(k, std::move(v));
        // Appended when the element closes, so objects keep the order in which they end in the
        // file.
        _map.objectGroups.back().objects.emplace_back(std::move(_object));
        _object = ValueMap();
    }

    void startProperties(std::string_view parent) {
        // Cleared first, so an owner not listed here cannot write into the previous block. The
        // pointers taken below stay valid while the block is open, since no layer or group is
        // added inside it. Object properties go to a separate map, which endObject merges.
        _props = nullptr;
        if (parent == "map") _props = &_map.properties;
        else if (parent == "layer") _props = &_map.layers.back().properties;
        else if (parent == "objectgroup") _props = &_map.objectGroups.back().properties;
        else if (parent == "object") _props = &_objectProps;
        else skip();
    }

    void startProperty(Attrs a) {
        const char* n = attr(a, "name");
        const char* v = attr(a, "value");
        _propName = n ? n : "";
        // Remembers whether the attribute was there at all: an empty value attribute still wins
        // over the element's text.
        _propHasValue = v != nullptr;
        _propText = v ? v : "";
        _inProperty = true;
    }

    void endProperty() {
        _inProperty = false;
        // A properties block nested inside a property clears _props, so it can be null here and
        // the outer property is then dropped. Nameless ones are dropped too, and for a repeated
        // name the last value stays.
        if (_props && !_propName.empty()) (*_props)[_propName] = Value(_propText);
    }

    TMXMapInfo& _map;
    // Held by reference, so the loader must outlive the reader.
    const TMXTilesetLoader& _loader;
    const bool _tilesetFile;
    const bool _plainFirst;
    // Null during a plain read.
    XML_Parser _parser = nullptr;
    // Non-empty means that the read has failed; the handlers use it as their stop flag.
    std::string _error;
    bool _sawRoot = false;
    int _depth = 0;
    // Number of open elements inside skipped content, counting the skipped one itself; 0 means
    // normal reading.
    int _skip = 0;
    // Names of the open, accepted elements, with the root first.
    std::vector<std::string> _stack;

    TMXTilesetInfo _tsx;
    // The tileset whose image may still follow, or null after an external one.
    TMXTilesetInfo* _tileset = nullptr;

    bool _sawData = false;
    bool _inData = false;
    std::string _encoding;
    std::string _compression;
    size_t _expected = 0;
    size_t _dataLimit = 0;
    std::string _dataText;
    std::vector<uint32_t> _tiles;

    ValueMap _object;
    // Kept apart from _object until the object ends, so that its own keys can take precedence.
    ValueMap _objectProps;
    // Where the open properties block stores its entries; null outside one.
    ValueMap* _props = nullptr;
    bool _inProperty = false;
    bool _propHasValue = false;
    std::string _propName;
    std::string _propText;
};

bool readDocument(std::string_view xml, const TMXTilesetLoader& loader, bool tilesetFile, bool plainFirst,
                  TMXMapInfo& map, TMXTilesetInfo& tsx, std::string& error) {
    if (plainFirst) {
        // The quick attempt fills a map of its own, so nothing from an abandoned read mixes with
        // expat's. If it gives up after loading an external tileset, the loader is asked for that
        // file again.
        TMXMapInfo plainMap;
        Reader plain(plainMap, loader, tilesetFile, true);
        bool answered = false;
        const bool ok = plain.runPlain(xml, answered, error);
        // An answer can also be a refusal, such as a bad attribute. It is final, and expat is not
        // tried.
        if (answered) {
            if (ok) {
                map = std::move(plainMap);
                tsx = std::move(plain.tilesetFileInfo());
            }
            return ok;
        }
        error.clear();
    }
    map = TMXMapInfo();
    Reader reader(map, loader, tilesetFile, plainFirst);
    if (!reader.run(xml, error)) return false;
    tsx = std::move(reader.tilesetFileInfo());
    return true;
}

bool parseMap(std::string_view xml, const TMXTilesetLoader& loadTileset, bool plainFirst, TMXMapInfo& out,
              std::string& error) {
    // Emptied before parsing and filled only on success, so after a failure the caller finds an
    // empty map and a message, not a partial result.
    out = TMXMapInfo();
    error.clear();
    TMXMapInfo map;
    TMXTilesetInfo unused;
    if (!readDocument(xml, loadTileset, false, plainFirst, map, unused, error)) return false;
    out = std::move(map);
    return true;
}

}  // namespace

bool parseTMX(std::string_view xml, const TMXTilesetLoader& loadTileset, TMXMapInfo& out, std::string& error) {
    // Plain maps (every map the game ships) are read without expat; anything else, and every
    // refusal of the XML itself, is expat's.
    return parseMap(xml, loadTileset, true, out, error);
}

// Gives expat every document, including external tilesets, because the choice is handed down
// through loadExternal.
bool parseTMXWithExpat(std::string_view xml, const TMXTilesetLoader& loadTileset, TMXMapInfo& out,
                       std::string& error) {
    return parseMap(xml, loadTileset, false, out, error);
}

} // namespace engine
