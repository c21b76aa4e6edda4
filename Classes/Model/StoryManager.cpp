// StoryManager: the story table turned into conversations and battle-speech groups.
#include "Model/StoryManager.h"

#include <rapidjson/document.h>

#include "Foundation/ScDataManager.h"

namespace {

// Null stands for both a missing key and a value that is not an object, so callers need one check.
// The type test has to come first because FindMember may be used on objects only. The pointer
// refers into the parsed document and copies nothing.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    const auto it = obj.FindMember(key);
    return it != obj.MemberEnd() ? &it->value : nullptr;
}

// A missing key and a number of the wrong kind both read as 0: 7 gives 7, while 7.5 or "7" gives
// 0.
int intMember(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    return v != nullptr && v->IsInt() ? v->GetInt() : 0;
}

std::string textMember(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    // The length is passed along so that text with an embedded zero character is not cut short.
    return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

/** The lines of a JSON array of line objects; empty for anything else. */
std::vector<StorySay> readLines(const rapidjson::Value* lines) {
    std::vector<StorySay> out;
    if (lines == nullptr || !lines->IsArray()) return out;
    for (const rapidjson::Value& line : lines->GetArray()) {
        // An element that is not an object still adds a line, with zeros and empty texts, so the
        // result has one line per element.
        out.push_back(StorySay{intMember(line, "way"), intMember(line, "ppid"), intMember(line, "piid"),
                               textMember(line, "face"), textMember(line, "say")});
    }
    return out;
}

/** Each group of the array `key` of `say`, as one entry of Group. */
template <class Group>
std::vector<Group> readGroups(const rapidjson::Value& say, const char* key) {
    std::vector<Group> out;
    const rapidjson::Value* groups = member(say, key);
    if (groups == nullptr || !groups->IsArray()) return out;
    for (const rapidjson::Value& group : groups->GetArray()) {
        std::vector<StorySay> lines = readLines(&group);
        // The inherited range constructor turns the plain lines into the Group type. A group that
        // is not an array is kept as an empty entry, so positions still match the table.
        out.emplace_back(lines.begin(), lines.end());
    }
    return out;
}

}  // namespace

StoryManager::StoryManager() { init(); }

void StoryManager::init() {
    const rapidjson::Value& table = ScDataManager::getInstance()->getStory();
    if (!table.IsArray()) return;
    std::vector<ZQStory*> stories;
    for (const rapidjson::Value& entry : table.GetArray()) {
        const int type = intMember(entry, "type");
        const rapidjson::Value* say = member(entry, "say");
        // A battle story written with a plain line list ends the table here.
        if (type != 0 && say != nullptr && say->IsArray()) break;
        // The new story starts with count 1 and is stored without a further retain; that count is
        // the one the destructor gives back.
        auto* story = new ZQStory();
        story->setStid(intMember(entry, "stid"));
        story->setType(type);
        if (type == 0) {
            // A null say is allowed here, since readLines answers it with an empty list;
            // readGroups takes a reference, hence the check in the other branch.
            story->setStorySayVector(readLines(say));
        } else if (say != nullptr) {
            story->setStorySayStartVector(readGroups<StorySayStart>(*say, "start"));
            story->setStorySayWinVector(readGroups<StorySayWin>(*say, "win"));
            story->setStorySayLoseVector(readGroups<StorySayLose>(*say, "lose"));
        }
        stories.push_back(story);
    }
    _stories.insert(_stories.end(), stories.begin(), stories.end());
}
