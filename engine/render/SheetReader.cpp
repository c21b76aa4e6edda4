// The quick sheet read: events of the plain XML reader go straight into frames; anything a
// sheet of format 1 or 2 would not hold gives up, and the full property-list read takes over.
#include "engine/render/SheetReader.h"

#include <algorithm>
#include <string_view>

#include "engine/files/PlainXml.h"

namespace engine::sheet {
namespace {

class Collector {
public:
    explicit Collector(PlainSheet& out) : _out(out) {}

    void start(std::string_view name, const char** /*attributes*/) {
        if (_giveUp) return;
        if (_scalar != Scalar::None) return giveUp();  // an element inside a value
        if (name == "plist") {
            if (_where != Where::Outside || _sawPlist) return giveUp();
            _sawPlist = true;
            _where = Where::Plist;
            return;
        }
        if (name == "dict") return openDict();
        if (name == "key") {
            if (_where == Where::Outside || _where == Where::Plist || _hasKey) return giveUp();
            return beginScalar(Scalar::Key);
        }
        if (_where != Where::Frame && _where != Where::Meta) return giveUp();
        if (!_hasKey) return giveUp();
        if (name == "string") return beginScalar(Scalar::String);
        if (name == "integer") return beginScalar(Scalar::Integer);
        if (name == "true") return beginScalar(Scalar::True);
        if (name == "false") return beginScalar(Scalar::False);
        giveUp();
    }

    void end(std::string_view /*name*/) {
        if (_giveUp) return;
        // The plain reader pairs every end with its start, so the open scalar or dict is the one closing.
        if (_scalar != Scalar::None) return endScalar();
        switch (_where) {
            case Where::Frame:
                if (_hasKey) return giveUp();
                _where = Where::Frames;
                return;
            case Where::Frames:
            case Where::Meta:
                if (_hasKey) return giveUp();
                _where = Where::Top;
                return;
            case Where::Top:
                if (_hasKey) return giveUp();
                _where = Where::Plist;
                _topClosed = true;
                return;
            case Where::Plist:
                _where = Where::Outside;
                _plistClosed = true;
                return;
            case Where::Outside: giveUp(); return;
        }
    }

    void text(const char* s, int len) {
        if (_giveUp) return;
        if (_scalar != Scalar::None) {
            _text.append(s, static_cast<size_t>(len));
            return;
        }
        for (int i = 0; i < len; ++i) {
            if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') return giveUp();
        }
    }

    bool failed() const { return _giveUp; }

    bool finish() {
        if (_giveUp || !_plistClosed || !_sawFrames || !_sawMeta) return false;
        if (_out.format != 1 && _out.format != 2) return false;
        // A name listed twice keeps its last frame, as a dict keeps a repeated key's last value:
        // the stable sort leaves a name's frames in document order, and the last of each run stays.
        // Positions are sorted rather than the frames, which would move five strings per step.
        std::vector<RawFrame>& frames = _out.frames;
        std::vector<size_t> order(frames.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&frames](size_t a, size_t b) {
            const int c = frames[a].name.compare(frames[b].name);
            return c < 0 || (c == 0 && a < b);
        });
        std::vector<RawFrame> sorted;
        sorted.reserve(order.size());
        for (size_t k = 0; k < order.size(); ++k) {
            if (k + 1 < order.size() && frames[order[k + 1]].name == frames[order[k]].name) continue;
            sorted.push_back(std::move(frames[order[k]]));
        }
        frames = std::move(sorted);
        return true;
    }

private:
    enum class Where { Outside, Plist, Top, Frames, Frame, Meta };
    enum class Scalar { None, Key, String, Integer, True, False };
    // Fields seen once in the frame or metadata being read; a second one gives up.
    enum Seen : unsigned { kFrame = 1, kOffset = 2, kSourceSize = 4, kRotated = 8, kFormat = 16, kTexture = 32, kSize = 64 };

    void giveUp() { _giveUp = true; }

    void beginScalar(Scalar kind) {
        _scalar = kind;
        _text.clear();
    }

    void openDict() {
        switch (_where) {
            case Where::Plist:
                if (_topClosed) return giveUp();
                _where = Where::Top;
                return;
            case Where::Top:
                if (!_hasKey) return giveUp();
                _hasKey = false;
                if (_key == "frames" && !_sawFrames) {
                    _sawFrames = true;
                    _where = Where::Frames;
                } else if (_key == "metadata" && !_sawMeta) {
                    _sawMeta = true;
                    _seen = 0;
                    _where = Where::Meta;
                } else {
                    giveUp();
                }
                return;
            case Where::Frames:
                if (!_hasKey) return giveUp();
                _hasKey = false;
                _out.frames.emplace_back();
                _out.frames.back().name = std::move(_key);
                _seen = 0;
                _where = Where::Frame;
                return;
            default: giveUp(); return;
        }
    }

    void endScalar() {
        const Scalar kind = _scalar;
        _scalar = Scalar::None;
        if (kind == Scalar::Key) {
            _key.swap(_text);
            _hasKey = true;
            return;
        }
        _hasKey = false;
        if (_where == Where::Frame) return frameField(kind);
        metaField(kind);
    }

    bool once(unsigned bit) {
        if (_seen & bit) {
            giveUp();
            return false;
        }
        _seen |= bit;
        return true;
    }

    void frameField(Scalar kind) {
        if (kind == Scalar::Integer) return giveUp();
        RawFrame& f = _out.frames.back();
        if (_key == "frame" || _key == "offset" || _key == "sourceSize") {
            if (kind != Scalar::String) return giveUp();
            const unsigned bit = _key == "frame" ? kFrame : _key == "offset" ? kOffset : kSourceSize;
            if (!once(bit)) return;
            std::string& to = bit == kFrame ? f.frame : bit == kOffset ? f.offset : f.sourceSize;
            to.swap(_text);
        } else if (_key == "rotated") {
            if ((kind != Scalar::True && kind != Scalar::False) || !_text.empty()) return giveUp();
            if (!once(kRotated)) return;
            f.rotated = kind == Scalar::True;
        }
        // Any other key (sourceColorRect, ...) is not read by the cache for these formats.
    }

    void metaField(Scalar kind) {
        // The full read refuses a whole document for one malformed integer: only the format's
        // two values are taken here.
        if (kind == Scalar::Integer && _key != "format") return giveUp();
        if (_key == "format") {
            if (kind != Scalar::Integer || (_text != "1" && _text != "2")) return giveUp();
            if (!once(kFormat)) return;
            _out.format = _text[0] - '0';
        } else if (_key == "textureFileName" || _key == "size") {
            if (kind != Scalar::String) return giveUp();
            const bool texture = _key == "textureFileName";
            if (!once(texture ? kTexture : kSize)) return;
            (texture ? _out.textureFileName : _out.size).swap(_text);
        }
    }

    PlainSheet& _out;
    Where _where = Where::Outside;
    Scalar _scalar = Scalar::None;
    std::string _text;
    std::string _key;
    bool _hasKey = false;
    unsigned _seen = 0;
    bool _sawPlist = false;
    bool _topClosed = false;
    bool _plistClosed = false;
    bool _sawFrames = false;
    bool _sawMeta = false;
    bool _giveUp = false;
};

}  // namespace

bool readPlainSheet(const char* data, size_t size, PlainSheet& out) {
    out = PlainSheet();
    if (data == nullptr || size == 0) return false;
    Collector collector(out);
    plainxml::Reader<Collector> reader(data, size, collector);
    if (!reader.run() || !collector.finish()) {
        out = PlainSheet();
        return false;
    }
    return true;
}

}  // namespace engine::sheet
