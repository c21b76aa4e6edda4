// Lenient UTF-8 decoding and the greedy token wrap used by every label.
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// Decodes bytes to code points, breaks them into lines and sums their advances. layoutText sends a
// text without wrapping or newlines to oneLine and the rest to a Breaker, one paragraph at a time.
// Both paths use layoutParagraph to split spaces from tokens, so they must agree on widths and on
// dropped trailing spaces. decodeOne is the single judge of valid UTF-8, shared by the decoder and
// the prefix counter.
constexpr char32_t kReplacement = 0xFFFD;
// Advances are sums of small floats; a line exactly as wide as the box must still fit.
constexpr float kFitTolerance = 1e-3f;

// Length of the valid sequence starting at `i`, or 0; the code point goes to `out`.
size_t decodeOne(std::string_view s, size_t i, char32_t& out) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // The lead byte gives the length, the first payload bits and the smallest code point that
    // needs this length. A stray continuation byte, or one from 0xF8 up, matches no case.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is refused here, so the loop below cannot read
    // past it.
    if (s.size() - i < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

// Builds lines from spaces and tokens. Spaces wait in pending_ until a token follows on the same
// line, so they never count at a break or a line's end. The advance function is held by reference
// and must outlive the breaker.
class Breaker {
public:
    Breaker(const std::function<float(char32_t)>& advance, float wrapWidth, TextLayout& out)
        : advance_(advance), wrap_(wrapWidth), out_(out) {}

    void space() {
        pending_ += U' ';
        pendingWidth_ += advance_(U' ');
    }

    // With wrap 50 and every advance 10, "ab cd ef" reaches 20, then 20 + 10 + 20 = 50, which
    // fits. "ef" would make 80, so "ab cd" is closed, the space is dropped and "ef" starts the
    // next line.
    void token(std::u32string_view cps) {
        const float w = measure(cps);
        if (wrap_ <= 0 || width_ + pendingWidth_ + w <= wrap_ + kFitTolerance) {
            append(cps, w);
            return;
        }
        // A line holding only leading spaces is not emitted; the spaces are dropped and the token
        // takes its place.
        if (hasToken_) endLine();
        dropPending();
        placeOnEmptyLine(cps);
    }

    void endParagraph() { endLine(); }

private:
    float measure(std::u32string_view cps) const {
        float w = 0;
        for (const char32_t c : cps) w += advance_(c);
        return w;
    }

    void append(std::u32string_view cps, float w) {
        line_ += pending_;
        line_ += cps;
        width_ += pendingWidth_ + w;
        dropPending();
        hasToken_ = true;
    }

    void dropPending() {
        pending_.clear();
        pendingWidth_ = 0;
    }

    // Expects an empty line and a wrap above 0. With wrap 25 and advances of 10, "abcde" becomes
    // "ab", "cd" and "e"; the last piece stays open so that later tokens can join it.
    void placeOnEmptyLine(std::u32string_view cps) {
        while (!cps.empty()) {
            const float w = measure(cps);
            if (w <= wrap_ + kFitTolerance) {
                append(cps, w);
                return;
            }
            size_t fit = 0;
            float used = 0;
            while (fit < cps.size()) {
                const float a = advance_(cps[fit]);
                // The first character is taken even when it is wider than the box; otherwise
                // nothing would be consumed and the outer loop would not end.
                if (fit > 0 && used + a > wrap_ + kFitTolerance) break;
                used += a;
                ++fit;
            }
            append(cps.substr(0, fit), used);
            cps.remove_prefix(fit);
            if (!cps.empty()) endLine();
        }
    }

    // Also runs for a line without tokens, so "a\n\nb" gives three lines, the middle one empty
    // with width 0.
    void endLine() {
        out_.lines.push_back(line_);
        out_.lineWidths.push_back(width_);
        out_.width = std::max(out_.width, width_);
        line_.clear();
        width_ = 0;
        hasToken_ = false;
        dropPending();
    }

    const std::function<float(char32_t)>& advance_;
    const float wrap_;
    TextLayout& out_;
    std::u32string line_;
    float width_ = 0;
    bool hasToken_ = false;
    std::u32string pending_;
    float pendingWidth_ = 0;
};

// Splits a paragraph into spaces and tokens for `sink` (the breaker, or a line's sum).
template <class Sink>
void layoutParagraph(std::u32string_view para, Sink& breaker) {
    size_t i = 0;
    while (i < para.size()) {
        const char32_t c = para[i];
        // Only U+0020 counts as a space; a tab is part of the surrounding ASCII token.
        if (c == U' ') {
            breaker.space();
            ++i;
        } else if (c < 0x80) {
            size_t j = i;
            while (j < para.size() && para[j] < 0x80 && para[j] != U' ') ++j;
            breaker.token(para.substr(i, j - i));
            i = j;
        } else {
            // Each code point from U+0080 up is its own token, so a line may break on either side
            // of it without a space.
            breaker.token(para.substr(i, 1));
            ++i;
        }
    }
    breaker.endParagraph();
}

// The width of a paragraph that does not wrap, summed as the breaker sums it: each token's
// advances, then the spaces before it and the token; spaces after the last token count nothing.
class LineWidth {
public:
    explicit LineWidth(const std::function<float(char32_t)>& advance) : advance_(advance) {}
    void space() { pending_ += advance_(U' '); }
    void token(std::u32string_view cps) {
        float w = 0;
        for (const char32_t c : cps) w += advance_(c);
        width_ += pending_ + w;
        pending_ = 0;
    }
    void endParagraph() {}
    float width() const { return width_; }

private:
    const std::function<float(char32_t)>& advance_;
    float width_ = 0;
    float pending_ = 0;
};

// One paragraph that does not wrap, as the breaker lays it out, without its copies: most labels
// are a short line, set again whenever a row is reused.
TextLayout oneLine(std::string_view bytes, const std::function<float(char32_t)>& advance, float lineHeight) {
    TextLayout out;
    std::u32string text = decodeUtf8Lenient(bytes);
    LineWidth sum(advance);
    layoutParagraph(text, sum);
    // The sum left trailing spaces out, so the text must lose them too. A text of spaces alone
    // becomes one empty line of width 0.
    size_t kept = text.size();
    while (kept > 0 && text[kept - 1] == U' ') --kept;
    text.resize(kept);
    out.lines.push_back(std::move(text));
    out.lineWidths.push_back(sum.width());
    out.width = std::max(0.f, sum.width());
    out.height = lineHeight;
    return out;
}

}  // namespace

std::u32string decodeUtf8Lenient(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const size_t len = decodeOne(bytes, i, cp);
        if (len == 0) {
            out += kReplacement;
            // Only the offending byte is skipped: C3 41 gives U+FFFD and then "A".
            ++i;
        } else {
            out += cp;
            i += len;
        }
    }
    return out;
}

// Stops early when the bytes run out. For 61 C3 A9 62 and a count of 2 the result is 3, so a valid
// sequence is never split.
size_t lenientUtf8PrefixBytes(std::string_view bytes, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < bytes.size(); ++n) {
        char32_t cp = 0;
        const size_t len = decodeOne(bytes, i, cp);
        i += len == 0 ? 1 : len;
    }
    return i;
}

// The ranges mirror decodeOne: U+00E9 has top bits 3 and low bits 0x29, giving C3 A9.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TextLayout layoutText(std::string_view bytes, const std::function<float(char32_t)>& advance, float lineHeight,
                      float wrapWidth) {
    TextLayout out;
    // An empty text has no lines, while a lone newline has two empty ones.
    if (bytes.empty()) return out;
    // Searching the raw bytes is enough, as the decoder yields a newline only from the byte 0x0A,
    // even after a broken sequence.
    if (wrapWidth <= 0 && bytes.find('\n') == std::string_view::npos) return oneLine(bytes, advance, lineHeight);
    const std::u32string text = decodeUtf8Lenient(bytes);
    Breaker breaker(advance, wrapWidth, out);
    size_t start = 0;
    while (true) {
        const size_t nl = text.find(U'\n', start);
        const size_t end = nl == std::u32string::npos ? text.size() : nl;
        layoutParagraph(std::u32string_view(text).substr(start, end - start), breaker);
        if (nl == std::u32string::npos) break;
        // After a final newline, start equals the text size and one more empty paragraph is laid
        // out.
        start = nl + 1;
    }
    out.height = static_cast<float>(out.lines.size()) * lineHeight;
    return out;
}

}  // namespace engine
