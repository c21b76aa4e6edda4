// A quick reader for XML in the plain form the game's sheets and maps are written in, ahead of
// expat, which costs most of their load (and a cold start of its own on first use).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine::plainxml {

/**
 * Reads `size` bytes at `data` if they are plain XML: ASCII text with \n or \t as the only
 * control characters, no references, comments, CDATA, document type or processing instruction
 * (an exact standard declaration is allowed first), names of lower-case letters, attribute
 * values without tabs or line ends. Events go to `handler` as expat would send them:
 *   void start(std::string_view name, const char** attributes);  // name, value, ..., null
 *   void end(std::string_view name);
 *   void text(const char* s, int len);                           // inside the root only
 *   bool failed() const;                                         // stops the read when true
 *
 * False when the document leaves that form anywhere (or is not well-formed): the handler's
 * state is then meaningless and the caller reads the whole document again with expat, whose
 * answer stands. True when the document was read to its end or the handler failed: what the
 * handler holds is what expat would have given.
 */
template <class Handler>
class Reader {
public:
    Reader(const char* data, size_t size, Handler& handler) : _p(data), _end(data + size), _h(handler) {}

    bool run() {
        static constexpr std::string_view kDeclarations[] = {
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<?xml version=\"1.0\"?>",
        };
        if (remaining() >= 2 && _p[0] == '<' && _p[1] == '?') {
            bool known = false;
            for (std::string_view d : kDeclarations) {
                if (remaining() >= d.size() && std::memcmp(_p, d.data(), d.size()) == 0) {
                    _p += d.size();
                    known = true;
                    break;
                }
            }
            if (!known) return false;
        }
        bool rootClosed = false;
        while (_p < _end) {
            if (*_p != '<') {
                const char* lt = static_cast<const char*>(std::memchr(_p, '<', remaining()));
                const char* stop = lt ? lt : _end;
                if (stop - _p > kMaxText || !plainText(_p, stop)) return false;
                if (_open.empty()) {
                    // Outside the root only white space is XML.
                    for (const char* c = _p; c < stop; ++c) {
                        if (!isSpace(*c)) return false;
                    }
                } else {
                    _h.text(_p, static_cast<int>(stop - _p));
                    if (_h.failed()) return true;
                }
                _p = stop;
                continue;
            }
            if (remaining() < 2) return false;
            if (_p[1] == '/') {
                _p += 2;
                const std::string_view name = readName();
                if (name.empty() || _open.empty() || name != _open.back()) return false;
                skipSpace();
                if (_p >= _end || *_p != '>') return false;
                ++_p;
                _open.pop_back();
                _h.end(name);
                if (_h.failed()) return true;
                if (_open.empty()) rootClosed = true;
                continue;
            }
            if (rootClosed) return false;  // a second root element
            ++_p;
            const std::string_view name = readName();
            if (name.empty()) return false;  // '<?', '<!' and names outside the plain form
            bool empty = false;
            if (!readAttributes(empty)) return false;
            if (_open.size() >= kMaxOpen) return false;
            _h.start(name, _attributes.data());
            if (_h.failed()) return true;
            if (empty) {
                _h.end(name);
                if (_h.failed()) return true;
                if (_open.empty()) rootClosed = true;
            } else {
                _open.push_back(name);
            }
        }
        return rootClosed;
    }

private:
    // Deeper documents are left to expat; the readers refuse them long before.
    static constexpr size_t kMaxOpen = 1024;
    // Sheets and maps have a handful per element.
    static constexpr size_t kMaxAttributes = 32;
    // Text goes to the handler with an int length, as expat gives it.
    static constexpr std::ptrdiff_t kMaxText = 1 << 30;

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    static bool isNameChar(char c) { return c >= 'a' && c <= 'z'; }
    // Printable ASCII but '&': characters expat passes through unchanged.
    static bool printable(char c) { return c >= 0x20 && c < 0x7F && c != '&'; }

    static bool plainText(const char* b, const char* e) {
        for (const char* c = b; c < e; ++c) {
            if (!printable(*c) && *c != '\t' && *c != '\n') return false;
            if (*c == '>' && c - b >= 2 && c[-1] == ']' && c[-2] == ']') return false;  // "]]>" is not text
        }
        return true;
    }

    size_t remaining() const { return static_cast<size_t>(_end - _p); }

    void skipSpace() {
        while (_p < _end && isSpace(*_p)) ++_p;
    }

    // Lower-case letters up to white space, '>', '/' or '='; anything else ends the quick read.
    std::string_view readName() {
        const char* b = _p;
        while (_p < _end && isNameChar(*_p)) ++_p;
        if (_p == b || _p >= _end) return {};
        const char c = *_p;
        if (!isSpace(c) && c != '>' && c != '/' && c != '=') return {};
        return std::string_view(b, static_cast<size_t>(_p - b));
    }

    // The attributes up to '>' or "/>", into _attributes as expat lays them out.
    bool readAttributes(bool& empty) {
        _scratch.clear();
        _offsets.clear();
        while (true) {
            const char* before = _p;
            skipSpace();
            if (_p >= _end) return false;
            if (*_p == '>') {
                ++_p;
                break;
            }
            if (*_p == '/') {
                if (remaining() < 2 || _p[1] != '>') return false;
                _p += 2;
                empty = true;
                break;
            }
            if (before == _p) return false;  // an attribute needs white space before it
            const std::string_view name = readName();
            if (name.empty()) return false;
            skipSpace();
            if (_p >= _end || *_p != '=') return false;
            ++_p;
            skipSpace();
            if (_p >= _end || (*_p != '"' && *_p != '\'')) return false;
            const char quote = *_p++;
            const char* value = _p;
            // Tabs and line ends in values are normalised by XML: left to expat.
            while (_p < _end && *_p != quote) {
                if (!printable(*_p) || *_p == '<') return false;
                ++_p;
            }
            if (_p >= _end) return false;
            const std::string_view text(value, static_cast<size_t>(_p - value));
            ++_p;
            // A repeated name is not XML. The check is quadratic, so a long list goes to expat.
            if (_offsets.size() >= 2 * kMaxAttributes) return false;
            for (size_t i = 0; i < _offsets.size(); i += 2) {
                if (std::string_view(_scratch.data() + _offsets[i]) == name) return false;
            }
            _offsets.push_back(_scratch.size());
            _scratch.append(name).push_back('\0');
            _offsets.push_back(_scratch.size());
            _scratch.append(text).push_back('\0');
        }
        _attributes.clear();
        for (size_t offset : _offsets) _attributes.push_back(_scratch.data() + offset);
        _attributes.push_back(nullptr);
        return true;
    }

    const char* _p;
    const char* const _end;
    Handler& _h;
    std::vector<std::string_view> _open;
    std::string _scratch;
    std::vector<size_t> _offsets;
    std::vector<const char*> _attributes;
};

template <class Handler>
bool read(const char* data, size_t size, Handler& handler) {
    return Reader<Handler>(data, size, handler).run();
}

} // namespace engine::plainxml
