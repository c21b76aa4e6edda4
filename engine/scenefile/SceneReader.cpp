// SceneReader: checks a JSON scene file (with its sub-files) into a description, then builds the nodes.
#include "engine/scenefile/SceneReader.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Types.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ResolvedNames.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneInterfaces.h"
#include "engine/text/Label.h"

#include <jansson.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Turns a JSON scene file into a node tree in two stages. DocumentChecker first checks the text,
// with the sub-files it names, into a Document of plain NodeSpecs, making no node. Builder then
// walks the Document, makes nodes through the loaders and applies the keys. Documents read from
// files are kept, stamped with their files' state and the library's revision, so a later read can
// go straight to building. Both stages keep the first error with its path; the reader logs it and
// returns null. A read also drops the sheets and animation manager of the read before.
constexpr int kSceneFileVersion = 1;
// Depth counts from 0 at a file's root, so 257 levels pass. A sub-file's root starts again at 0.
constexpr int kMaxNodeDepth = 256;
constexpr int kMaxSubFileDepth = 16;
constexpr size_t kMaxQuotedBytes = 64;

/** Outside text made safe for a log line: cut, control bytes shown as '?'. */
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kMaxQuotedBytes; ++i) {
        // The unsigned form matters: where char is signed, bytes of 0x80 and up would be negative
        // and count as control bytes.
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    // A text of 70 bytes shows its first 64 and then the dots; one of exactly 64 shows whole.
    if (text.size() > kMaxQuotedBytes) out += "...";
    return out + "\"";
}

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// An empty sheet means that no sheet is loaded for this node, and the frame is looked up among
// those already in the cache.
struct FrameRef {
    std::string sheet;
    std::string name;
};

struct Member {
    std::string name;
    bool toOwner = false;
};

/** The standard base classes the build tells apart, named once at check time: effects are
 *  built many times a second in battle. */
enum class BaseKind { Plain, Layer, LayerColor, Sprite, Scale9Sprite, LabelBMFont, LabelTTF, ParticleSystemQuad };

// "Node" and "SceneFile" are not in the table and come out as Plain. For those the builder has no
// class of its own to demand of the node and no class keys to apply.
BaseKind baseKindOf(const std::string& base) {
    static const std::pair<const char*, BaseKind> kKinds[] = {
        {"Layer", BaseKind::Layer},
        {"LayerColor", BaseKind::LayerColor},
        {"Sprite", BaseKind::Sprite},
        {"Scale9Sprite", BaseKind::Scale9Sprite},
        {"LabelBMFont", BaseKind::LabelBMFont},
        {"LabelTTF", BaseKind::LabelTTF},
        {"ParticleSystemQuad", BaseKind::ParticleSystemQuad},
    };
    for (const auto& [name, kind] : kKinds) {
        if (base == name) return kind;
    }
    return BaseKind::Plain;
}

// One checked node. An empty optional means that the file did not give the key, and the builder
// then leaves the node's own default alone; this is why a given 0 or false must not be folded into
// "absent". The builder reads specs as const, so one spec can serve many builds.
struct NodeSpec {
    std::string path;
    std::string className;
    std::string base;
    BaseKind baseKind = BaseKind::Plain;
    NodeLoader* loader = nullptr;  // held by the library during the read
    bool custom = false;

    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<bool> ignoreAnchor;
    std::optional<bool> cascadeOpacity;
    std::optional<bool> cascadeColor;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<bool> visible;
    std::optional<Color3B> color;
    std::optional<uint8_t> opacity;
    std::optional<int> z;

    std::optional<FrameRef> frame;
    std::optional<Rect> insets;
    std::optional<Color4B> color4;
    std::optional<std::string> font;
    std::optional<std::string> text;
    std::optional<float> maxLineWidth;
    std::optional<TextHAlignment> hAlign;
    std::optional<std::string> fontName;
    std::optional<float> fontSize;
    std::optional<Size> dimensions;
    std::optional<TextVAlignment> vAlign;
    std::optional<std::string> plist;
    // Document is still incomplete here, which unique_ptr allows as long as no NodeSpec is
    // destroyed before the definition below. A sub-file is held whole inside the node that names
    // it, so the outer document owns the entire tree of files.
    std::unique_ptr<SceneReader::Document> subFile;

    std::optional<Member> member;
    // A vector of pairs and not a map, because the properties are offered to the node in the order
    // of the file.
    std::vector<std::pair<std::string, Value>> customProperties;
    std::vector<NodeSpec> children;
};

struct EventSpec {
    float time = 0.f;
    std::string name;
    bool toOwner = false;
};

struct SequenceSpec {
    std::string name;
    float duration = 0.f;
    std::string next;
    std::vector<EventSpec> events;
};

struct ReadError {
    std::string file;
    std::string path;
    std::string message;
    std::string line() const { return "SceneReader: " + file + ": " + path + ": " + message; }
};

} // namespace

// The result of a check and the whole input of a build. It holds copies of its texts and nothing
// of the JSON tree, which is gone when the check returns.
struct SceneReader::Document {
    std::string file;
    NodeSpec root;
    std::vector<SequenceSpec> sequences;
    std::string autoPlay;
};

namespace {

// ---------------------------------------------------------------- checked documents kept

/** One file a document was read from: the name as written, where it resolved, and what the
 *  file was then. A download renames a new file over the old one, so the inode changes even
 *  when size and time do not. */
struct FileStamp {
    std::string name;
    std::string full;
    dev_t device = 0;
    ino_t inode = 0;
    // No real file has this size, so a stamp whose look at the file failed matches none taken
    // later.
    off_t size = -1;
    long long mtimeNs = 0;
    bool regular = false;

    // Fills the stamp from the file at `full`. On failure the fields keep what they had, so
    // callers that need the file must test the result.
    bool take() {
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) return false;
        regular = S_ISREG(st.st_mode);
        device = st.st_dev;
        inode = st.st_ino;
        size = st.st_size;
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Two
        // writes within the same second can thus still be told apart.
        mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        return true;
    }
    // Names are left out on purpose: this compares the file itself, and stillValid compares the
    // resolved path separately.
    bool sameAs(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
    }
};

/** A checked document with the files it came from (the file, then its sub-files in the order
 *  they were read) and the loader library it was checked against. */
struct KeptDocument {
    std::shared_ptr<const SceneReader::Document> document;
    const NodeLoaderLibrary* library = nullptr;
    unsigned long libraryRevision = 0;
    std::vector<FileStamp> files;
    // The file service's search generation at the last check of the stamps: while it holds,
    // every file of the document was neither written by the service nor said to change, and
    // still resolves where it did, so the stamps need no new look.
    uint64_t checkedAt = 0;
};

// Effects and figures read the same few files again and again during play; checking a file
// costs far more than building its nodes. Keyed by the resolved path and the name as written
// (the name appears in log lines). Bounded so that odd uses cannot grow it without end.
constexpr size_t kMaxKeptDocuments = 512;

std::map<std::string, KeptDocument>& keptDocuments() {
    static std::map<std::string, KeptDocument> kept;
    return kept;
}

// A name as written → its kept document's key.
ResolvedNames<std::string>& keptNames() {
    static ResolvedNames<std::string> names;
    return names;
}

/** Still valid when the library is unchanged and every file resolves as before and is the
 *  same file (a file that appears earlier in the search paths, or is replaced, is read anew). */
bool stillValid(const KeptDocument& kept, const NodeLoaderLibrary* library, const FileStamp& top) {
    // A NodeSpec holds raw loader pointers, so a document is of no use once its library has
    // changed a loader. This test must come before the document is built from.
    if (kept.library != library || kept.libraryRevision != library->revision()) return false;
    // The first stamp belongs to the file itself. The caller has just taken `top`, so that file is
    // not looked at a second time.
    if (kept.files.empty() || !kept.files.front().sameAs(top)) return false;
    auto* files = FileUtils::getInstance();
    // Sub-files start at 1. Each is resolved anew from the name as written, so a file that now
    // resolves to another path counts as changed even if the old one is untouched.
    for (size_t i = 1; i < kept.files.size(); ++i) {
        FileStamp now{kept.files[i].name, files->fullPathForFilename(kept.files[i].name)};
        if (now.full != kept.files[i].full || !now.take() || !now.sameAs(kept.files[i])) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the two JSON trees

// A scene file is read by RapidJSON when it is plain (see plainTree) and by Jansson otherwise;
// the checker reads either tree through these overloads, which treat a null value, or one of
// another kind, as Jansson's accessors do.
using RNode = rapidjson::Value;

bool isObject(const json_t* v) { return json_is_object(v); }
bool isArray(const json_t* v) { return json_is_array(v); }
bool isString(const json_t* v) { return json_is_string(v); }
bool isInteger(const json_t* v) { return json_is_integer(v); }
bool isNumber(const json_t* v) { return json_is_number(v); }
bool isBoolean(const json_t* v) { return json_is_boolean(v); }
bool isTrue(const json_t* v) { return json_is_true(v); }
// An absent key gives null, but a key written as null gives a value. The checks treat them apart:
// leaving out "name" is fine, while "name": null fails as not a text.
const json_t* memberOf(const json_t* v, const char* key) { return json_object_get(v, key); }
size_t objectSize(const json_t* v) { return json_object_size(v); }
size_t arraySize(const json_t* v) { return json_array_size(v); }
const json_t* element(const json_t* v, size_t i) { return json_array_get(v, i); }
const char* stringValue(const json_t* v) { return json_string_value(v); }
size_t stringLength(const json_t* v) { return json_string_length(v); }
long long integerValue(const json_t* v) { return json_integer_value(v); }
double numberValue(const json_t* v) { return json_number_value(v); }

bool isObject(const RNode* v) { return v && v->IsObject(); }
bool isArray(const RNode* v) { return v && v->IsArray(); }
bool isString(const RNode* v) { return v && v->IsString(); }
// A plain tree holds no integer beyond the signed 64-bit range (see plainTree).
bool isInteger(const RNode* v) { return v && v->IsInt64(); }
bool isNumber(const RNode* v) { return v && v->IsNumber(); }
bool isBoolean(const RNode* v) { return v && v->IsBool(); }
bool isTrue(const RNode* v) { return v && v->IsTrue(); }
const RNode* memberOf(const RNode* v, const char* key) {
    // Null for a non-object, and the readers below refuse null, so calls can be chained without a
    // test between: text(memberOf(v, "name"), s) fails cleanly when v is no object.
    if (!isObject(v)) return nullptr;
    const auto it = v->FindMember(key);
    return it == v->MemberEnd() ? nullptr : &it->value;
}
size_t objectSize(const RNode* v) { return isObject(v) ? v->MemberCount() : 0; }
size_t arraySize(const RNode* v) { return isArray(v) ? v->Size() : 0; }
const RNode* element(const RNode* v, size_t i) {
    return isArray(v) && i < v->Size() ? &(*v)[static_cast<rapidjson::SizeType>(i)] : nullptr;
}
const char* stringValue(const RNode* v) { return isString(v) ? v->GetString() : nullptr; }
size_t stringLength(const RNode* v) { return isString(v) ? v->GetStringLength() : 0; }
long long integerValue(const RNode* v) { return isInteger(v) ? v->GetInt64() : 0; }
double numberValue(const RNode* v) { return isNumber(v) ? v->GetDouble() : 0.0; }

/** An object's members in their order, as (key, value) pairs; none for any other value. */
class JanssonMembers {
public:
    // Jansson's iteration functions take a non-const object; the cast is for them, and nothing
    // here changes the object.
    explicit JanssonMembers(const json_t* object) : _object(const_cast<json_t*>(object)) {}
    class iterator {
    public:
        iterator(json_t* object, void* at) : _object(object), _at(at) {}
        std::pair<const char*, const json_t*> operator*() const {
            // Keys are given as C strings without a length. Neither route lets a zero byte into a
            // key, so none is cut short.
            return {json_object_iter_key(_at), json_object_iter_value(_at)};
        }
        iterator& operator++() {
            _at = json_object_iter_next(_object, _at);
            return *this;
        }
        bool operator!=(const iterator& o) const { return _at != o._at; }

    private:
        json_t* _object;
        void* _at;
    };
    // For an empty object or another kind of value Jansson gives a null iterator, which equals
    // end(), and the loop runs no times.
    iterator begin() const { return {_object, json_object_iter(_object)}; }
    iterator end() const { return {_object, nullptr}; }

private:
    json_t* _object;
};

// The same walk over RapidJSON's tree. Both classes yield a key and a pointer to the value, so the
// templates of the checker loop over either in the same words.
class RapidMembers {
public:
    explicit RapidMembers(const RNode* object) : _object(isObject(object) ? object : nullptr) {}
    class iterator {
    public:
        explicit iterator(RNode::ConstMemberIterator at) : _at(at) {}
        std::pair<const char*, const RNode*> operator*() const { return {_at->name.GetString(), &_at->value}; }
        iterator& operator++() {
            ++_at;
            return *this;
        }
        bool operator!=(const iterator& o) const { return _at != o._at; }

    private:
        RNode::ConstMemberIterator _at;
    };
    // Without an object both ends are default-made iterators, which compare equal, so the range is
    // empty.
    iterator begin() const { return iterator(_object ? _object->MemberBegin() : RNode::ConstMemberIterator()); }
    iterator end() const { return iterator(_object ? _object->MemberEnd() : RNode::ConstMemberIterator()); }

private:
    const RNode* _object;
};

JanssonMembers members(const json_t* v) { return JanssonMembers(v); }
RapidMembers members(const RNode* v) { return RapidMembers(v); }

/** Whether RapidJSON's tree of `data` is the one Jansson (with duplicates refused) would make,
 *  value for value and member for member in the same order: then `tree` holds it. False sends
 *  the file to Jansson, whose answer, or error, stands. Beyond what both parsers refuse, the
 *  tree is refused for all Jansson refuses and RapidJSON takes: a zero byte, a "\u" escape
 *  (Jansson refuses U+0000 and lone surrogates), a byte beyond ASCII (the two check UTF-8 apart),
 *  a run of 19 or more digits (an integer Jansson finds too big), a key twice in one object
 *  and a top level that is no object. Deep nesting and objects of many keys go to Jansson too,
 *  and so does a zero with an exponent ("0e39"): RapidJSON's full-precision path counts the
 *  leading zero bits of a zero there, which is undefined. */
bool plainTree(std::string_view data, rapidjson::Document& tree) {
    // Jansson's parser stops at 2048; at this depth RapidJSON's recursive one is safe to run.
    constexpr int kMaxPlainDepth = 256;
    // Keys are compared pair by pair below: 64 keys cost at most 2016 comparisons for one object.
    // A larger object is left to Jansson, which finds duplicates while it parses.
    constexpr rapidjson::SizeType kMaxPlainKeys = 64;
    int depth = 0;
    size_t digits = 0;
    bool inText = false;
    bool escaped = false;
    bool inNumber = false;       // outside texts, the last character belongs to a number
    bool nonZeroNumber = false;  // and that number's digits so far hold one that is not 0
    for (const char c : data) {
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
        const bool digit = c >= '0' && c <= '9';
        // Counts digits standing next to each other, and any other character starts again:
        // 1234567890.123456789 holds runs of 10 and 9. With at most 18 digits an integer stays
        // below 10^18 and fits in 64 bits. Digits within texts count too; this merely sends such a
        // file to Jansson.
        digits = digit ? digits + 1 : 0;
        if (digits >= 19) return false;
        if (!inText) {
            if (digit || c == '-' || c == '+' || c == '.') {
                // The first character of a new number. The sign and the point count as part of the
                // number but do not make it other than zero.
                if (!inNumber) nonZeroNumber = false;
                inNumber = true;
                if (digit && c != '0') nonZeroNumber = true;
            } else if ((c == 'e' || c == 'E') && inNumber) {
                // Traces: in "0.0e5" no digit before the e is above 0, so the file goes to
                // Jansson; "10e2" has its 1 and passes. The e of true or false does not come here,
                // since the letter before it has already ended any number.
                if (!nonZeroNumber) return false;
            } else {
                inNumber = false;
            }
        }
        // Brackets count only outside texts. The escape flag lasts for one character, so in "a\\"
        // the second backslash is used up and the quote after it does end the text.
        if (inText) {
            if (escaped) {
                if (c == 'u') return false;
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // A node takes two levels, its object and the list it stands in, after the top object.
            // A node at depth d therefore opens at level 2 + 2d, and files nested beyond depth 127
            // go to Jansson. Unbalanced brackets are no concern here, as the parser refuses them.
            if (++depth > kMaxPlainDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Full precision: every number as strtod, which Jansson uses, rounds it.
    tree.Parse<rapidjson::kParseFullPrecisionFlag>(data.data(), data.size());
    // A syntax error is not reported from here. Jansson then parses the text again, and its error
    // supplies the line number for the log.
    if (tree.HasParseError() || !tree.IsObject()) return false;
    struct Walk {
        // Looks for a key used twice in one object, by comparing each key with those before it,
        // and does so at all levels. The bracket count above bounds how deep this recursion can
        // go.
        static bool unique(const RNode& v) {
            if (v.IsArray()) {
                for (const RNode& e : v.GetArray()) {
                    if (!unique(e)) return false;
                }
            } else if (v.IsObject()) {
                if (v.MemberCount() > kMaxPlainKeys) return false;
                for (auto a = v.MemberBegin(); a != v.MemberEnd(); ++a) {
                    for (auto b = v.MemberBegin(); b != a; ++b) {
                        if (a->name == b->name) return false;
                    }
                    if (!unique(a->value)) return false;
                }
            }
            return true;
        }
    };
    return Walk::unique(tree);
}

// ---------------------------------------------------------------- reading values

template <class N>
bool number(const N* v, float& out) {
    // Accepts an integer or a real, for a file may write 3 or 3.0 for a float. `out` is written
    // only on success, which lets the caller try another form after a failure.
    if (!isNumber(v)) return false;
    const double d = numberValue(v);
    // A finite double can still be too big for a float: 1e39 lies above FLT_MAX, about 3.4e38, and
    // is refused before the cast, which would have no defined result for it.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

template <class N>
bool integer(const N* v, long long min, long long max, long long& out) {
    // The value must be written as an integer: 5 passes, 5.0 does not. The bounds are inclusive
    // and `out` stays as it was on failure.
    if (!isInteger(v)) return false;
    const long long i = integerValue(v);
    if (i < min || i > max) return false;
    out = i;
    return true;
}

template <class N>
bool numbers(const N* v, size_t count, float* out) {
    if (!isArray(v) || arraySize(v) != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!number(element(v, i), out[i])) return false;
    }
    return true;
}

template <class N>
bool bytes(const N* v, size_t count, uint8_t* out) {
    if (!isArray(v) || arraySize(v) != count) return false;
    for (size_t i = 0; i < count; ++i) {
        long long b = 0;
        if (!integer(element(v, i), 0, 255, b)) return false;
        out[i] = static_cast<uint8_t>(b);
    }
    return true;
}

// Copies by length into a string of its own, so the text outlives the JSON tree it came from.
template <class N>
bool text(const N* v, std::string& out) {
    if (!isString(v)) return false;
    out.assign(stringValue(v), stringLength(v));
    return true;
}

// ---------------------------------------------------------------- checking a document

const std::vector<std::string>& baseKeys() {
    // Keys that a node of any class may have. A key missing from here and from classKeys makes the
    // whole file fail, so a new key must be listed as well as read.
    static const std::vector<std::string> keys = {
        "class",   "name",     "tag",     "position", "anchor", "size",   "ignoreAnchor", "cascadeOpacity",
        "cascadeColor", "scale", "rotation", "visible", "color", "opacity", "z", "member", "children", "id"};
    return keys;
}

// Keys beyond the common ones, by base class. A key added here also needs its reading in
// classProperties and its effect in applyClass. A custom class gets the list of the base its
// loader names.
const std::vector<std::string>& classKeys(const std::string& base) {
    static const std::vector<std::string> none;
    static const std::vector<std::string> layerColor = {"color4"};
    static const std::vector<std::string> sprite = {"frame"};
    static const std::vector<std::string> scale9 = {"frame", "insets"};
    static const std::vector<std::string> bmfont = {"font", "text", "maxLineWidth", "hAlign"};
    static const std::vector<std::string> ttf = {"text", "fontName", "fontSize", "dimensions", "hAlign", "vAlign"};
    static const std::vector<std::string> particle = {"plist"};
    static const std::vector<std::string> subFile = {"file"};
    if (base == "LayerColor") return layerColor;
    if (base == "Sprite") return sprite;
    if (base == "Scale9Sprite") return scale9;
    if (base == "LabelBMFont") return bmfont;
    if (base == "LabelTTF") return ttf;
    if (base == "ParticleSystemQuad") return particle;
    if (base == "SceneFile") return subFile;
    return none;
}

bool contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Checks one file into a Document. A checker is for one check: once it has failed, the flag stays
// set and later errors are dropped. A sub-file gets a checker of its own, which shares the list of
// open files and the stamps but keeps its own error.
class DocumentChecker {
public:
    /** `stamps`, when given, gets a stamp of every sub-file taken before it is read. */
    DocumentChecker(NodeLoaderLibrary* library, std::vector<std::string>& openFiles,
                    std::vector<FileStamp>* stamps = nullptr)
        : _library(library), _openFiles(openFiles), _stamps(stamps) {}

    /** Null with `error` set when the file cannot be used. */
    std::unique_ptr<SceneReader::Document> check(std::string_view data, const std::string& file) {
        _file = file;
        {
            // Jansson's tree costs far more than RapidJSON's, so a plain file goes that way.
            rapidjson::Document plain;
            // Once the plain tree is accepted its result stands, errors included; Jansson is not
            // asked again. The tree dies with this block, which is fine as checkTree copies what
            // it keeps.
            if (plainTree(data, plain)) return checkTree(static_cast<const RNode*>(&plain), file);
        }
        json_error_t jerr;
        JsonPtr json(json_loadb(data.data(), data.size(), JSON_REJECT_DUPLICATES, &jerr));
        if (!json) return fail("", std::string("not a JSON scene file (line ") + std::to_string(jerr.line) + ")");
        return checkTree(static_cast<const json_t*>(json.get()), file);
    }

    const ReadError& error() const { return _error; }

private:
    template <class N>
    std::unique_ptr<SceneReader::Document> checkTree(const N* json, const std::string& file) {
        if (!isObject(json)) return fail("", "not a JSON scene file (no top-level object)");
        auto document = std::make_unique<SceneReader::Document>();
        document->file = file;
        for (const auto& [key, value] : members(json)) {
            const std::string k = key;
            if (k != "sceneFile" && k != "root" && k != "sequences" && k != "autoPlay")
                return fail("", "unknown key " + quoted(k));
        }
        long long version = 0;
        const N* v = memberOf(json, "sceneFile");
        if (!v) return fail("sceneFile", "not a JSON scene file (no sceneFile version)");
        // An integer is required: 1 passes, 1.0 and "1" do not. The full range is allowed at first
        // so that 0 or 2 gives the message about the version.
        if (!integer(v, LLONG_MIN, LLONG_MAX, version) || version != kSceneFileVersion)
            return fail("sceneFile", "unsupported version (this reader reads 1)");
        const N* root = memberOf(json, "root");
        if (!root) return fail("root", "missing");
        if (!node(root, "root", 0, document->root)) return nullptr;
        // Sequences are read before autoPlay, which must name one of them. A file with autoPlay
        // and no sequences therefore fails.
        if (const N* seqs = memberOf(json, "sequences")) {
            if (!sequences(seqs, document->sequences)) return nullptr;
        }
        if (const N* autoPlay = memberOf(json, "autoPlay")) {
            if (!text(autoPlay, document->autoPlay)) return fail("autoPlay", "not a text");
            if (!hasSequence(document->sequences, document->autoPlay))
                return fail("autoPlay", "names no sequence: " + quoted(document->autoPlay));
        }
        return document;
    }

    std::nullptr_t fail(const std::string& path, const std::string& message) {
        // Only the first error is kept: it is the one nearest the cause, and callers further out
        // may fail again on their way back. The null return type converts to an empty unique_ptr,
        // so a caller can report and return in one statement.
        if (!_failed) _error = ReadError{_file, path.empty() ? "(file)" : path, message};
        _failed = true;
        return nullptr;
    }
    bool bad(const std::string& path, const std::string& message) {
        fail(path, message);
        return false;
    }
    bool badKey(const std::string& path, const char* key, const char* wanted) {
        return bad(path, std::string("key \"") + key + "\" is not " + wanted);
    }

    static bool hasSequence(const std::vector<SequenceSpec>& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const SequenceSpec& s) { return s.name == name; });
    }

    template <class N>
    bool node(const N* json, const std::string& path, int depth, NodeSpec& spec) {
        spec.path = path;
        if (depth > kMaxNodeDepth) return bad(path, "nodes nested deeper than " + std::to_string(kMaxNodeDepth));
        if (!isObject(json)) return bad(path, "a node is not an object");
        // The class comes first: it gives the loader, the loader gives the base, and the base
        // decides which other keys are allowed.
        if (!text(memberOf(json, "class"), spec.className)) return bad(path, "no class");
        // The loader is looked up at check time and its pointer kept in the document. That is why
        // a kept document is tied to the library's revision.
        spec.loader = _library->getNodeLoader(spec.className);
        if (!spec.loader) return bad(path, "unknown class " + quoted(spec.className));
        spec.custom = !NodeLoaderLibrary::isStandardClass(spec.className);
        // A standard class is its own base, even if the game has put another loader under its
        // name; the node that loader makes must then still be of the standard class, which
        // isOfBase tests.
        spec.base = spec.custom ? spec.loader->baseClass() : spec.className;
        // A custom class may not build on SceneFile: the builder makes such a node from the
        // sub-file and would not call the custom loader at all.
        if (!NodeLoaderLibrary::isStandardClass(spec.base) || (spec.custom && spec.base == "SceneFile"))
            return bad(path, "class " + quoted(spec.className) + " has no usable base class");
        spec.baseKind = baseKindOf(spec.base);
        const auto& extra = classKeys(spec.base);
        for (const auto& [key, value] : members(json)) {
            const std::string k = key;
            if (contains(baseKeys(), k) || contains(extra, k) || (spec.custom && k == "custom")) continue;
            return bad(path, "unknown key " + quoted(k) + " for class " + quoted(spec.className));
        }
        // The four parts run in this order and stop at the first that fails, so the reported error
        // is the first in this order and not by place in the file.
        return baseProperties(json, path, spec) && classProperties(json, path, spec) &&
               memberAndCustom(json, path, spec) && children(json, path, depth, spec);
    }

    template <class N>
    bool baseProperties(const N* json, const std::string& path, NodeSpec& spec) {
        // The scratch variables are shared by the keys below. Each is read right after a
        // successful parse has written it, so nothing left from an earlier key gets through.
        std::string s;
        long long i = 0;
        float f[2] = {0.f, 0.f};
        if (const N* v = memberOf(json, "name")) {
            if (!text(v, s)) return badKey(path, "name", "a text");
            spec.name = s;
        }
        if (const N* v = memberOf(json, "tag")) {
            if (!integer(v, INT_MIN, INT_MAX, i)) return badKey(path, "tag", "an int");
            spec.tag = static_cast<int>(i);
        }
        if (const N* v = memberOf(json, "z")) {
            if (!integer(v, INT_MIN, INT_MAX, i)) return badKey(path, "z", "an int");
            spec.z = static_cast<int>(i);
        }
        if (const N* v = memberOf(json, "position")) {
            if (!numbers(v, 2, f)) return badKey(path, "position", "[x, y]");
            spec.position = Vec2(f[0], f[1]);
        }
        if (const N* v = memberOf(json, "anchor")) {
            if (!numbers(v, 2, f)) return badKey(path, "anchor", "[x, y]");
            spec.anchor = Vec2(f[0], f[1]);
        }
        if (const N* v = memberOf(json, "size")) {
            // Sizes may be 0 but not negative. Position and anchor have no such bound.
            if (!numbers(v, 2, f) || f[0] < 0.f || f[1] < 0.f) return badKey(path, "size", "[w, h] of sizes");
            spec.size = Size(f[0], f[1]);
        }
        if (!flag(json, path, "ignoreAnchor", spec.ignoreAnchor) || !flag(json, path, "cascadeOpacity", spec.cascadeOpacity) ||
            !flag(json, path, "cascadeColor", spec.cascadeColor) || !flag(json, path, "visible", spec.visible))
            return false;
        if (const N* v = memberOf(json, "scale")) {
            // One number scales both axes: 2 becomes (2, 2), while [2, 3] is taken as it stands. A
            // list is no number, so the first test fails without touching f and the second gets
            // its turn.
            if (number(v, f[0])) {
                spec.scale = Vec2(f[0], f[0]);
            } else if (numbers(v, 2, f)) {
                spec.scale = Vec2(f[0], f[1]);
            } else {
                return badKey(path, "scale", "a number or [sx, sy]");
            }
        }
        if (const N* v = memberOf(json, "rotation")) {
            if (!number(v, f[0])) return badKey(path, "rotation", "a number");
            spec.rotation = f[0];
        }
        if (const N* v = memberOf(json, "color")) {
            uint8_t rgb[3];
            if (!bytes(v, 3, rgb)) return badKey(path, "color", "[r, g, b] of 0-255");
            spec.color = Color3B(rgb[0], rgb[1], rgb[2]);
        }
        if (const N* v = memberOf(json, "opacity")) {
            if (!integer(v, 0, 255, i)) return badKey(path, "opacity", "an int of 0-255");
            spec.opacity = static_cast<uint8_t>(i);
        }
        // An id must be a text, but it goes no further: NodeSpec has no place for it.
        if (const N* v = memberOf(json, "id")) {
            if (!text(v, s)) return badKey(path, "id", "a text");
        }
        return true;
    }

    // An absent key succeeds and leaves `out` empty, so the node keeps its default. Numbers do not
    // pass for bools: 0 and 1 are refused.
    template <class N>
    bool flag(const N* json, const std::string& path, const char* key, std::optional<bool>& out) {
        const N* v = memberOf(json, key);
        if (!v) return true;
        if (!isBoolean(v)) return badKey(path, key, "a bool");
        out = isTrue(v);
        return true;
    }

    template <class N>
    bool classProperties(const N* json, const std::string& path, NodeSpec& spec) {
        // The keys are read without asking for the class, because node() has already refused those
        // that do not belong to it.
        std::string s;
        float f[4] = {0.f, 0.f, 0.f, 0.f};
        if (const N* v = memberOf(json, "frame")) {
            FrameRef frame;
            // The name is required and the sheet is not. A value that is no object fails here too,
            // before its members are walked.
            if (!isObject(v) || !text(memberOf(v, "name"), frame.name))
                return badKey(path, "frame", "{\"sheet\"?, \"name\"}");
            for (const auto& [key, value] : members(v)) {
                const std::string k = key;
                if (k != "sheet" && k != "name") return bad(path, "unknown key " + quoted(k) + " in frame");
            }
            if (const N* sheet = memberOf(v, "sheet")) {
                if (!text(sheet, frame.sheet)) return badKey(path, "frame.sheet", "a text");
            }
            spec.frame = frame;
        }
        if (const N* v = memberOf(json, "insets")) {
            if (!numbers(v, 4, f)) return badKey(path, "insets", "[x, y, w, h]");
            spec.insets = Rect(f[0], f[1], f[2], f[3]);
        }
        if (const N* v = memberOf(json, "color4")) {
            uint8_t rgba[4];
            if (!bytes(v, 4, rgba)) return badKey(path, "color4", "[r, g, b, a] of 0-255");
            spec.color4 = Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
        if (!optionalText(json, path, "font", spec.font) || !optionalText(json, path, "text", spec.text) ||
            !optionalText(json, path, "fontName", spec.fontName) || !optionalText(json, path, "plist", spec.plist))
            return false;
        if (const N* v = memberOf(json, "maxLineWidth")) {
            // 0 is accepted for a line width, whereas a font size below must be above 0.
            if (!number(v, f[0]) || f[0] < 0.f) return badKey(path, "maxLineWidth", "a width");
            spec.maxLineWidth = f[0];
        }
        if (const N* v = memberOf(json, "fontSize")) {
            if (!number(v, f[0]) || f[0] <= 0.f) return badKey(path, "fontSize", "a positive number");
            spec.fontSize = f[0];
        }
        if (const N* v = memberOf(json, "dimensions")) {
            if (!numbers(v, 2, f) || f[0] < 0.f || f[1] < 0.f) return badKey(path, "dimensions", "[w, h] of sizes");
            spec.dimensions = Size(f[0], f[1]);
        }
        if (const N* v = memberOf(json, "hAlign")) {
            if (!text(v, s)) return badKey(path, "hAlign", "a text");
            if (s == "left") spec.hAlign = TextHAlignment::LEFT;
            else if (s == "center") spec.hAlign = TextHAlignment::CENTER;
            else if (s == "right") spec.hAlign = TextHAlignment::RIGHT;
            else return badKey(path, "hAlign", "\"left\", \"center\" or \"right\"");
        }
        if (const N* v = memberOf(json, "vAlign")) {
            if (!text(v, s)) return badKey(path, "vAlign", "a text");
            if (s == "top") spec.vAlign = TextVAlignment::TOP;
            else if (s == "center") spec.vAlign = TextVAlignment::CENTER;
            else if (s == "bottom") spec.vAlign = TextVAlignment::BOTTOM;
            else return badKey(path, "vAlign", "\"top\", \"center\" or \"bottom\"");
        }
        // Comes last, after the other keys have been checked, since it reads a further file. For
        // this class it also means that a node without a usable "file" fails the whole document.
        if (spec.base == "SceneFile") return subFile(json, path, spec);
        return true;
    }

    template <class N>
    bool optionalText(const N* json, const std::string& path, const char* key, std::optional<std::string>& out) {
        const N* v = memberOf(json, key);
        if (!v) return true;
        std::string s;
        if (!text(v, s)) return badKey(path, key, "a text");
        out = std::move(s);
        return true;
    }

    template <class N>
    bool subFile(const N* json, const std::string& path, NodeSpec& spec) {
        std::string name;
        if (!text(memberOf(json, "file"), name)) return bad(path, "a SceneFile node needs a \"file\" text");
        // An empty list of children is let through. A "children" that is no array counts 0 here
        // and is refused later by children().
        if (memberOf(json, "children") && arraySize(memberOf(json, "children")) > 0)
            return bad(path, "a SceneFile node has no children of its own");
        const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (full.empty() || !FileUtils::getInstance()->isFileExist(full))
            return bad(path, "sub-file " + quoted(name) + " not found");
        // The list counts the files now being read, the outermost included when it came from a
        // file. At most 16 are open together: a file and 15 nested below it.
        if (static_cast<int>(_openFiles.size()) >= kMaxSubFileDepth)
            return bad(path, "sub-files nested deeper than " + std::to_string(kMaxSubFileDepth));
        // Compares resolved paths, so a file is found again under another name. Only files still
        // open count: using one sub-file twice side by side is allowed, but A naming B and B
        // naming A is not.
        if (contains(_openFiles, full)) return bad(path, "sub-file " + quoted(name) + " includes itself");
        if (_stamps) {
            // The stamp must come before the read. If the file is replaced between the two, the
            // stamp is of the old file and will not match next time, so the file is read again.
            // The other way round, old content would be kept under the new file's stamp.
            FileStamp stamp{name, full};
            stamp.take();
            _stamps->push_back(std::move(stamp));
        }
        _openFiles.push_back(full);
        // The inner checker adds its own sub-files to the same stamps, so the outer document ends
        // up with the whole tree of files in one flat list.
        DocumentChecker inner(_library, _openFiles, _stamps);
        spec.subFile = inner.check(FileUtils::getInstance()->getStringFromFile(full), name);
        // Taken off whether the check passed or not, so that the list again holds just the files
        // around this node.
        _openFiles.pop_back();
        // The inner error is folded into this node's message. The log line then leads from the
        // outer file and node to the place in the sub-file, through as many levels as there are.
        if (!spec.subFile) return bad(path, "in sub-file " + inner.error().file + ": " + inner.error().path + ": " +
                                                inner.error().message);
        return true;
    }

    template <class N>
    bool memberAndCustom(const N* json, const std::string& path, NodeSpec& spec) {
        if (const N* v = memberOf(json, "member")) {
            Member member;
            std::string assign;
            if (!isObject(v) || !text(memberOf(v, "name"), member.name) ||
                !text(memberOf(v, "assign"), assign) || (assign != "root" && assign != "owner"))
                return badKey(path, "member", "{\"name\", \"assign\": \"root\" or \"owner\"}");
            // Both keys are known to be there and no key can occur twice, so a count of 2 proves
            // that there is no third.
            if (objectSize(v) != 2) return bad(path, "member has keys other than name and assign");
            member.toOwner = assign == "owner";
            spec.member = member;
        }
        if (const N* v = memberOf(json, "custom")) {
            if (!isObject(v)) return badKey(path, "custom", "an object");
            for (const auto& [key, value] : members(v)) {
                long long i = 0;
                float f = 0.f;
                std::string s;
                // The order of these tests decides the type the node receives: 5 arrives as an int
                // and 5.0 as a float. An integer beyond int, such as 3000000000, is refused by the
                // next test; without it the number test would take it and quietly lose digits.
                if (integer(value, INT_MIN, INT_MAX, i)) spec.customProperties.emplace_back(key, Value(static_cast<int>(i)));
                else if (isInteger(value)) return bad(path, "custom " + quoted(key) + " is out of int range");
                else if (number(value, f)) spec.customProperties.emplace_back(key, Value(f));
                else if (isBoolean(value)) spec.customProperties.emplace_back(key, Value(isTrue(value)));
                else if (text(value, s)) spec.customProperties.emplace_back(key, Value(s));
                else return bad(path, "custom " + quoted(key) + " is not a number, bool or text");
            }
        }
        return true;
    }

    template <class N>
    bool children(const N* json, const std::string& path, int depth, NodeSpec& spec) {
        const N* list = memberOf(json, "children");
        if (!list) return true;
        if (!isArray(list)) return badKey(path, "children", "an array");
        // Sized once before the loop, so the reference passed to each child stays good while its
        // own children are read into it.
        spec.children.resize(arraySize(list));
        for (size_t i = 0; i < spec.children.size(); ++i) {
            // The path grows with the depth, as in "root.children[2].children[0]", and is what an
            // error in that node is logged with.
            if (!node(element(list, i), path + ".children[" + std::to_string(i) + "]", depth + 1, spec.children[i]))
                return false;
        }
        return true;
    }

    template <class N>
    bool sequences(const N* json, std::vector<SequenceSpec>& out) {
        // Reads the list in two passes: first each sequence by itself, then the `next` names. A
        // sequence may thus name one further down, and two may name each other to loop.
        if (!isArray(json)) return bad("sequences", "not an array");
        out.resize(arraySize(json));
        for (size_t i = 0; i < out.size(); ++i) {
            const std::string path = "sequences[" + std::to_string(i) + "]";
            const N* s = element(json, i);
            SequenceSpec& seq = out[i];
            if (!isObject(s)) return bad(path, "a sequence is not an object");
            for (const auto& [key, value] : members(s)) {
                const std::string k = key;
                if (k != "name" && k != "duration" && k != "next" && k != "events")
                    return bad(path, "unknown key " + quoted(k));
            }
            if (!text(memberOf(s, "name"), seq.name)) return bad(path, "no name");
            // Names must differ because next, autoPlay and the run calls find a sequence by name;
            // with two alike the first would win.
            for (size_t j = 0; j < i; ++j) {
                if (out[j].name == seq.name) return bad(path, "name " + quoted(seq.name) + " used twice");
            }
            if (!number(memberOf(s, "duration"), seq.duration) || seq.duration < 0.f)
                return bad(path, "no duration of 0 or more");
            if (const N* next = memberOf(s, "next")) {
                if (!text(next, seq.next)) return badKey(path, "next", "a text");
            }
            // An event may lie beyond the duration: the manager fires what is left when the
            // sequence ends. The order of the list does not matter either, as the manager sorts
            // it.
            if (const N* events = memberOf(s, "events")) {
                if (!isArray(events)) return badKey(path, "events", "an array");
                seq.events.resize(arraySize(events));
                for (size_t j = 0; j < seq.events.size(); ++j) {
                    if (!event(element(events, j), path + ".events[" + std::to_string(j) + "]", seq.events[j]))
                        return false;
                }
            }
        }
        for (size_t i = 0; i < out.size(); ++i) {
            // An empty next means none and is not looked up.
            if (!out[i].next.empty() && !hasSequence(out, out[i].next))
                return bad("sequences[" + std::to_string(i) + "]", "next names no sequence: " + quoted(out[i].next));
        }
        return true;
    }

    template <class N>
    bool event(const N* json, const std::string& path, EventSpec& out) {
        if (!isObject(json)) return bad(path, "an event is not an object");
        for (const auto& [key, value] : members(json)) {
            const std::string k = key;
            if (k != "time" && k != "name" && k != "target") return bad(path, "unknown key " + quoted(k));
        }
        if (!number(memberOf(json, "time"), out.time) || out.time < 0.f) return bad(path, "no time of 0 or more");
        if (!text(memberOf(json, "name"), out.name)) return bad(path, "no name");
        // Without a target the event is the root's. Just those aimed at the owner get a callback
        // looked up by the builder.
        if (const N* target = memberOf(json, "target")) {
            std::string t;
            if (!text(target, t) || (t != "root" && t != "owner")) return badKey(path, "target", "\"root\" or \"owner\"");
            out.toOwner = t == "owner";
        }
        return true;
    }

    NodeLoaderLibrary* _library;
    // A reference to the outermost caller's list: the checkers of nested files push and pop on the
    // same one, which is how a cycle through several files is seen.
    std::vector<std::string>& _openFiles;
    std::vector<FileStamp>* _stamps;
    std::string _file;
    ReadError _error;
    bool _failed = false;
};

// ---------------------------------------------------------------- building nodes

bool isOfBase(Node* node, BaseKind base) {
    // Tests that a loader kept its promise about the base class. Both label classes are the same
    // Label type and differ only in which keys the builder applies. A derived class passes as
    // well.
    switch (base) {
        case BaseKind::Layer: return dynamic_cast<Layer*>(node) != nullptr;
        case BaseKind::LayerColor: return dynamic_cast<LayerColor*>(node) != nullptr;
        case BaseKind::Sprite: return dynamic_cast<Sprite*>(node) != nullptr;
        case BaseKind::Scale9Sprite: return dynamic_cast<Scale9Sprite*>(node) != nullptr;
        case BaseKind::LabelBMFont:
        case BaseKind::LabelTTF: return dynamic_cast<Label*>(node) != nullptr;
        case BaseKind::ParticleSystemQuad: return dynamic_cast<ParticleSystemQuad*>(node) != nullptr;
        case BaseKind::Plain: return true;
    }
    return true;
}

/** The node as a SceneNodeLoadedListener, or null. Whether its class is one never changes, so
 *  it is asked once per class: a failed cross-cast walks the whole class tree, for every node
 *  of every effect built. Keyed by the class's type_info object; a class with two such objects
 *  only takes two entries. */
SceneNodeLoadedListener* loadedListener(Node* node) {
    static std::vector<std::pair<const std::type_info*, bool>> classes;
    const std::type_info* type = &typeid(*node);
    // A short list searched from the start. The cast is still made for a class known to listen,
    // since the pointer belongs to this node; only a class known not to listen is spared it.
    for (const auto& [known, listens] : classes) {
        if (known == type) return listens ? dynamic_cast<SceneNodeLoadedListener*>(node) : nullptr;
    }
    auto* listener = dynamic_cast<SceneNodeLoadedListener*>(node);
    classes.emplace_back(type, listener != nullptr);
    return listener;
}

// Builds one document; a sub-file gets a Builder of its own. Errors that make the tree unusable go
// through fail() and end the build, while a missing frame, an unreadable particle list or an
// untaken member is logged by note() and the build goes on.
class Builder {
public:
    Builder(SceneReader* reader, Ref* owner, SceneMemberAssigner* assigner, SceneSelectorResolver* resolver,
            SceneNodeLoadedListener* listener, std::set<std::string>& sheets)
        : _reader(reader), _owner(owner), _assigner(assigner), _resolver(resolver), _listener(listener),
          _sheets(sheets) {}

    /** The document's root, autoreleased, or null with `error` set. */
    Node* build(const SceneReader::Document& document) {
        Node* root = nullptr;
        AnimationManager* manager = nullptr;
        // Root and manager start null and are filled when the first node is made. On failure a
        // null is returned, and the caller does not get the part of the tree already built.
        if (!buildNode(document, document.root, nullptr, root, manager)) return nullptr;
        // Started once the whole tree stands. The first step comes in a later scheduler pass, so
        // no event fires during the read.
        if (manager && !document.autoPlay.empty()) manager->runAnimationsForSequenceNamed(document.autoPlay);
        // The reader's listener is told once per document, with its root, so it also hears of
        // sub-file roots. The nodes that listen for themselves are told in buildNode.
        if (_listener) _listener->onNodeLoaded(root);
        _lastManager = manager;
        return root;
    }

    const ReadError& error() const { return _error; }
    AnimationManager* lastManager() const { return _lastManager; }

private:
    bool fail(const SceneReader::Document& document, const NodeSpec& spec, const std::string& message) {
        // The first error stays. An empty message marks that there is none yet, which works
        // because every call passes a text.
        if (_error.message.empty()) _error = ReadError{document.file, spec.path, message};
        return false;
    }

    void note(const SceneReader::Document& document, const NodeSpec& spec, const std::string& message) const {
        log("%s", ReadError{document.file, spec.path, message}.line().c_str());
    }

    AnimationManager* makeManager(const SceneReader::Document& document, Node* root) {
        std::vector<AnimationManager::Sequence> sequences;
        for (const SequenceSpec& s : document.sequences) {
            AnimationManager::Sequence sequence{s.name, s.duration, s.next, {}};
            for (const EventSpec& e : s.events) {
                AnimationManager::Event event{e.time, e.name, {}};
                // The owner's function is looked up now, at build time. If nobody has one, the
                // callback stays empty: the manager then skips it and still tells its frame event
                // callback.
                if (e.toOwner) event.callback = ownerCallback(e.name);
                sequence.events.push_back(std::move(event));
            }
            sequences.push_back(std::move(sequence));
        }
        auto* manager = new AnimationManager(std::move(sequences), root);
        // The root takes over the manager as its user object, and the release gives up the count
        // from new. From then on it lives as long as the root holds it, plus whatever the reader
        // retains.
        root->setUserObject(manager);
        manager->release();
        return manager;
    }

    std::function<void(Node*)> ownerCallback(const std::string& name) const {
        std::function<void(Node*)> fn;
        // The owner is asked first and the reader's resolver only if it has no such function. The
        // cast of a null owner gives null, so a read without an owner goes straight to the
        // resolver.
        if (auto* own = dynamic_cast<SceneSelectorResolver*>(_owner)) fn = own->resolveTimelineCallback(_owner, name);
        if (!fn && _resolver) fn = _resolver->resolveTimelineCallback(_owner, name);
        return fn;
    }

    // Makes a node, sets it up, then goes through its children. `root` and `manager` are shared by
    // the whole recursion: null root marks the first node. The order is part of the contract:
    // properties, then parent, member, custom properties, children, and last the news that the
    // node is loaded.
    bool buildNode(const SceneReader::Document& document, const NodeSpec& spec, Node* parent, Node*& root,
                   AnimationManager*& manager) {
        Node* node = nullptr;
        if (spec.subFile) {
            // A Builder of its own gives the sub-file its own root and manager, so a member
            // assigned to "root" in there goes to the sub-file's root. Owner, assigner, resolver,
            // listener and the set of sheets are shared with the outer file.
            Builder inner(_reader, _owner, _assigner, _resolver, _listener, _sheets);
            node = inner.build(*spec.subFile);
            if (!node) {
                const ReadError& e = inner.error();
                return fail(document, spec, "in sub-file " + e.file + ": " + e.path + ": " + e.message);
            }
        } else {
            // The loader is told the parent, but the node is not its child yet; that comes with
            // addChild further down.
            node = spec.loader->createNode(parent, _reader);
            if (!node) return fail(document, spec, "the loader of " + quoted(spec.className) + " made no node");
            if (!isOfBase(node, spec.baseKind))
                return fail(document, spec, "the loader of " + quoted(spec.className) + " made no " + spec.base);
        }
        // For a sub-file this runs on its finished root, so the keys of the SceneFile node win
        // over those the sub-file gave the same node. Keys it leaves out keep the sub-file's
        // values.
        applyBase(spec, node);
        applyClass(document, spec, node);
        if (!root) {
            root = node;
            // Made right after the root, before members are assigned and children built, so code
            // called from those steps finds the manager as the root's user object. A document
            // without sequences gets none.
            if (!document.sequences.empty()) manager = makeManager(document, root);
        }
        // Without a z key the node keeps the order it already has, for instance one set by its own
        // class.
        if (parent) parent->addChild(node, spec.z.value_or(node->getLocalZOrder()));
        // Members and custom properties are given before the children exist. A node that needs its
        // children must wait for onNodeLoaded.
        assignMember(document, spec, node, root);
        assignCustom(document, spec, node);
        for (const NodeSpec& child : spec.children) {
            if (!buildNode(document, child, node, root, manager)) return false;
        }
        // Reached after the children have returned, so children are told before their parent, and
        // the root of the document last.
        if (auto* loaded = loadedListener(node)) loaded->onNodeLoaded(node);
        return true;
    }

    static void applyBase(const NodeSpec& spec, Node* node) {
        if (spec.name) node->setName(*spec.name);
        if (spec.tag) node->setTag(*spec.tag);
        if (spec.ignoreAnchor) node->ignoreAnchorPointForPosition(*spec.ignoreAnchor);
        if (spec.anchor) node->setAnchorPoint(*spec.anchor);
        if (spec.size) node->setContentSize(*spec.size);
        if (spec.position) node->setPosition(*spec.position);
        if (spec.scale) node->setScale(spec.scale->x, spec.scale->y);
        if (spec.rotation) node->setRotation(*spec.rotation);
        if (spec.visible) node->setVisible(*spec.visible);
        if (spec.color) node->setColor(*spec.color);
        if (spec.opacity) node->setOpacity(*spec.opacity);
        if (spec.cascadeOpacity) node->setCascadeOpacityEnabled(*spec.cascadeOpacity);
        if (spec.cascadeColor) node->setCascadeColorEnabled(*spec.cascadeColor);
        // The root has no parent to take z through addChild.
        if (spec.z && !node->getParent()) node->setLocalZOrder(*spec.z);
    }

    SpriteFrame* frameFor(const SceneReader::Document& document, const NodeSpec& spec) {
        const FrameRef& ref = *spec.frame;
        auto* cache = SpriteFrameCache::getInstance();
        if (!ref.sheet.empty()) {
            // One resolution of the name: effects are read many times a second in battle.
            if (cache->addSpriteFramesWithFile(ref.sheet)) _sheets.insert(ref.sheet);
        }
        SpriteFrame* frame = cache->getSpriteFrameByName(ref.name);
        if (!frame) note(document, spec, "sprite frame " + quoted(ref.name) + " not found; the sprite has no frame");
        return frame;
    }

    void applyClass(const SceneReader::Document& document, const NodeSpec& spec, Node* node) {
        // Each cast only where the node's description sets something it serves: effects are
        // built many times a second in battle, and a failed cast walks the whole class tree.
        if (spec.frame) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                if (SpriteFrame* frame = frameFor(document, spec)) sprite->setSpriteFrame(frame);
            }
        }
        if (spec.frame || spec.insets) {
            if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
                if (spec.frame) {
                    if (SpriteFrame* frame = frameFor(document, spec)) {
                        nine->setSpriteFrame(frame);
                        // A given size is the preferred size; otherwise the frame's own.
                        nine->setContentSize(spec.size.value_or(frame->getOriginalSize()));
                    }
                }
                if (spec.insets) nine->setCapInsets(*spec.insets);
            }
        }
        // Comes after the common keys, so color4 wins over "color" and "opacity" when a node gives
        // both. The fourth number is the opacity.
        if (spec.color4) {
            if (auto* layer = dynamic_cast<LayerColor*>(node)) {
                layer->setColor(Color3B(spec.color4->r, spec.color4->g, spec.color4->b));
                layer->setOpacity(spec.color4->a);
            }
        }
        // The kind of the base is asked and not the class name, so a custom label class is set up
        // like the standard class it builds on.
        const bool bmFont = spec.baseKind == BaseKind::LabelBMFont;
        const bool ttf = spec.baseKind == BaseKind::LabelTTF;
        if (bmFont || ttf || spec.text) {
            if (auto* label = dynamic_cast<Label*>(node)) {
                if (bmFont) {
                    if (spec.font) label->setBMFontFilePath(*spec.font);
                    if (spec.maxLineWidth) label->setMaxLineWidth(*spec.maxLineWidth);
                    label->setAlignment(spec.hAlign.value_or(TextHAlignment::LEFT));
                } else if (ttf) {
                    // Unlike most keys, these are set even when the file leaves them out: "sans"
                    // at 12, a box of 0 by 0, left and top. A custom class's own defaults for them
                    // are therefore replaced.
                    label->setSystemFontName(spec.fontName.value_or("sans"));
                    label->setSystemFontSize(spec.fontSize.value_or(12.f));
                    const Size box = spec.dimensions.value_or(Size::ZERO);
                    label->setDimensions(box.width, box.height);
                    label->setAlignment(spec.hAlign.value_or(TextHAlignment::LEFT), spec.vAlign.value_or(TextVAlignment::TOP));
                }
                if (spec.text) label->setString(*spec.text);
            }
        }
        if (spec.plist) {
            if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node)) {
                if (!particles->initWithFile(*spec.plist))
                    note(document, spec, "particle list " + quoted(*spec.plist) + " cannot be read");
            }
        }
    }

    void assignMember(const SceneReader::Document& document, const NodeSpec& spec, Node* node, Node* root) {
        if (!spec.member) return;
        const Member& member = *spec.member;
        Ref* target = member.toOwner ? _owner : root;
        bool taken = false;
        // The target itself is asked first; the reader's assigner gets the offer only if the
        // target refused or takes no members. A null target fails the cast and goes the same way.
        // A member nobody takes is logged and does not stop the build.
        if (auto* own = dynamic_cast<SceneMemberAssigner*>(target)) taken = own->onAssignMember(target, member.name, node);
        if (!taken && _assigner) taken = _assigner->onAssignMember(target, member.name, node);
        if (!taken)
            note(document, spec, "member " + quoted(member.name) + (member.toOwner ? " (owner)" : " (root)") +
                                      " was taken by nobody");
    }

    void assignCustom(const SceneReader::Document& document, const NodeSpec& spec, Node* node) {
        if (spec.customProperties.empty()) return;
        auto* own = dynamic_cast<SceneMemberAssigner*>(node);
        for (const auto& [name, value] : spec.customProperties) {
            // The properties are offered one by one, and a refusal does not stop the rest. If the
            // node is no assigner, each is logged as refused.
            if (!own || !own->onAssignCustomProperty(node, name, value))
                note(document, spec, "custom property " + quoted(name) + " was refused");
        }
    }

    SceneReader* _reader;
    Ref* _owner;
    SceneMemberAssigner* _assigner;
    SceneSelectorResolver* _resolver;
    SceneNodeLoadedListener* _listener;
    // Belongs to the reader and is filled by this builder and those of its sub-files, so it covers
    // the whole read.
    std::set<std::string>& _sheets;
    ReadError _error;
    AnimationManager* _lastManager = nullptr;
};

} // namespace

SceneReader::SceneReader(NodeLoaderLibrary* library, SceneMemberAssigner* assigner, SceneSelectorResolver* resolver,
                         SceneNodeLoadedListener* listener)
    : _library(library ? library : NodeLoaderLibrary::getInstance()), _assigner(assigner), _resolver(resolver),
      _listener(listener) {}

SceneReader::~SceneReader() {
    if (_animationManager) _animationManager->release();
}

Node* SceneReader::readNodeGraphFromFile(const std::string& path, Ref* owner) {
    assertMainThread("SceneReader::readNodeGraphFromFile");
    _fileName = path;
    auto* files = FileUtils::getInstance();
    // Taken before the name is resolved and the files are read, and stored with the entry. If the
    // number moves on meanwhile, the entry carries the older one and its stamps are looked at
    // again next time.
    const uint64_t generation = files->searchGeneration();
    auto& kept = keptDocuments();
    auto& names = keptNames();
    // The quickest way: with generation and library unchanged, the document is built without
    // touching the file system. If any of these tests fails, the slower path below resolves the
    // name and compares stamps.
    if (const std::string* named = names.find(path, generation)) {
        if (const auto it = kept.find(*named); it != kept.end() && it->second.checkedAt == generation &&
                                                          it->second.library == _library &&
                                                          it->second.libraryRevision == _library->revision()) {
            std::shared_ptr<const Document> document = it->second.document;
            return finishRead(std::move(document), owner);
        }
    }
    const std::string full = files->fullPathForFilename(path);
    // The stamp's look at the file also tells whether it is one (a folder of that name is not).
    FileStamp top{path, full};
    if (full.empty() || !top.take() || !top.regular) {
        // The results of the last read are dropped here as well, so that after a failed read the
        // reader does not still show another file's sheets and manager.
        _sheets.clear();
        if (_animationManager) _animationManager->release();
        _animationManager = nullptr;
        log("%s", ReadError{path, "(file)", "not found"}.line().c_str());
        return nullptr;
    }
    // The newline keeps the two parts apart. One file read under two names gets two entries, as
    // the name is part of the document and of its log lines.
    const std::string key = full + '\n' + path;
    if (auto it = kept.find(key); it != kept.end()) {
        if (stillValid(it->second, _library, top)) {
            // The stamps have just matched, so the entry is marked with the present generation and
            // the next read can take the quick way.
            it->second.checkedAt = generation;
            names.remember(path, generation, key);
            // Held here too: a build that reads this file again may replace the entry.
            std::shared_ptr<const Document> document = it->second.document;
            return finishRead(std::move(document), owner);
        }
        kept.erase(it);
    }
    // The file counts as open from the start, so a sub-file that names it is refused as including
    // itself.
    std::vector<std::string> open{full};
    KeptDocument fresh;
    fresh.files.push_back(top);
    DocumentChecker checker(_library, open, &fresh.files);
    std::shared_ptr<const Document> document = checker.check(files->getStringFromFile(full), path);
    // A document that fails is not kept, so the next read checks the file again and logs again.
    if (!document) {
        finishRead(nullptr, owner);
        log("%s", checker.error().line().c_str());
        return nullptr;
    }
    // At the bound everything is dropped rather than the oldest entry picked; the files are then
    // simply checked anew when next read. A build in progress holds its document by shared_ptr and
    // is not disturbed.
    if (kept.size() >= kMaxKeptDocuments) kept.clear();
    fresh.document = document;
    fresh.library = _library;
    fresh.libraryRevision = _library->revision();
    fresh.checkedAt = generation;
    kept[key] = std::move(fresh);
    names.remember(path, generation, key);
    return finishRead(std::move(document), owner);
}

Node* SceneReader::readNodeGraphFromData(std::string_view bytes, const std::string& fileName, Ref* owner) {
    assertMainThread("SceneReader::readNodeGraphFromData");
    _fileName = fileName;
    // The list of open files starts empty, since the bytes have no path; sub-files named in them
    // are still read from disk. No stamps are collected, and the document is not kept but lives
    // for this build alone.
    std::vector<std::string> open;
    DocumentChecker checker(_library, open);
    auto document = checker.check(bytes, fileName);
    if (!document) {
        finishRead(nullptr, owner);
        log("%s", checker.error().line().c_str());
        return nullptr;
    }
    return finishRead(std::move(document), owner);
}

// The common end of the reads: drops what the last one left, then builds. With a null document it
// only does the dropping, which is how a failed check resets the reader. The document is held by
// value, so it lasts until the build is over.
Node* SceneReader::finishRead(std::shared_ptr<const Document> document, Ref* owner) {
    _sheets.clear();
    if (_animationManager) _animationManager->release();
    _animationManager = nullptr;
    _owner = owner;
    if (!document) return nullptr;
    Builder builder(this, owner, _assigner, _resolver, _listener, _sheets);
    Node* root = builder.build(*document);
    if (!root) {
        // The failed build may have collected some sheets already; they are dropped so that a null
        // result leaves nothing behind.
        _sheets.clear();
        log("%s", builder.error().line().c_str());
        return nullptr;
    }
    _animationManager = builder.lastManager();
    // The root holds the manager too; this second count keeps it alive for the reader until its
    // next read or its end, even if the root goes first. Managers of sub-files are not passed up
    // here and stay with their own roots.
    if (_animationManager) _animationManager->retain();
    return root;
}

} // namespace engine
