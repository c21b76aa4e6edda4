// Fixture of the friends, mail and event tests: the model fixture with social tables, and frames built byte by byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Foundation/ZBase64.h"
#include "Message/MessageCodec.h"
#include "ModelTestEnv.h"
#include "Net/CMessage.h"
#include "user_function.pb.h"

namespace social_test {

/** A frame body written word by word, little-endian, as the server sends it. */
class Bytes {
public:
    Bytes& word(int64_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) _b.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes& raw(const std::string& s) {
        _b += s;
        return *this;
    }
    /** [n][n][n bytes] with the serialized message. */
    Bytes& block(const google::protobuf::MessageLite& m) {
        const std::string s = MessageCodec::encode(m);
        return word(static_cast<int64_t>(s.size())).word(static_cast<int64_t>(s.size())).raw(s);
    }
    /** The received frame: length prefix and id in front of the body. */
    std::unique_ptr<CMessage> frame(int id) const {
        Bytes f;
        f.word(static_cast<int64_t>(8 + _b.size())).word(id).raw(_b);
        auto m = std::make_unique<CMessage>();
        m->SetMsg(f._b.data(), static_cast<int>(f._b.size()));
        return m;
    }
    const std::string& bytes() const { return _b; }

private:
    std::string _b;
};

inline std::string b64(const std::string& text) {
    return ZBase64().Encode(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

/** The model fixture with gift cool-downs, the friend limit, mail catalogue and templates, events (501 opens researches 801 and 802; only 801 has a level row) and quests. */
class SocialEnv : public model_test::ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        fixtures().json("res/sc/globals.sc", R"({"s_globals":{"GLOBAL_CHICKEN_ADDMODE":300,
            "GLOBAL_DAILY_RECEIVE_CHICKEN":3600,"GLOBAL_FRIEND_SEND_CHICKEN_COOLDOWN":3600,
            "GLOBAL_FRIEND_SEND_HEARTS_COOLDOWN":7200,"GLOBAL_NEWUSER_DEFAULT_FRIENDS_MAX":2}})");
        fixtures().json("res/sc/message.sc", R"({"s_message":{"message":[
            {"msid":11,"state":0,"title":"Catalogue title","content":"Catalogue body","get1type":1000,"get1id":1001,"get1value":5,
             "get2type":0,"get2id":0,"get2value":0,"get3type":0,"get3id":0,"get3value":0},
            {"msid":12,"state":1,"title":"hidden","content":"hidden"},
            {"msid":13,"state":7,"title":"odd","content":"odd"}]}})");
        fixtures().json("res/sc/messageTemplate.sc", R"({"s_messageTemplate":{"messageTemplate":[
            {"mtid":21,"unkey":"SYSMESSAGE_TEMPLATE_ADD_FRIEND_YES","title":"<$1> and <$username>","content":"Hi <$username>, <$1> said yes"},
            {"mtid":22,"unkey":"SYSMESSAGE_TEMPLATE_BE_LOVED","title":"Love","content":"<$2> loved <$1>"},
            {"mtid":23,"unkey":"SYSMESSAGE_TEMPLATE_ARENA_PROMOTION","title":"Arena <$1>","content":"From <$1> to <$2>"},
            {"mtid":24,"unkey":"SYSMESSAGE_OTHER","title":"Other <$1>","content":"Other <$2>"}]}})");
        fixtures().json("res/sc/event.sc", R"({"s_event":{"event":[
            {"eiid":501,"etid":7,"qiid":40,"gfid":[6001,6003],"riid":[801,802],"location":0},
            {"eiid":502,"etid":8,"qiid":40,"gfid":[],"riid":[],"location":0},
            {"eiid":503,"etid":9,"qiid":41,"gfid":[6002],"riid":[],"location":0}]}})");
        fixtures().json("res/sc/researchInfo.sc", R"({"s_researchInfo":{"researchInfo":[{"riid":801,"rtid":0,"upgrade":0}]}})");
        fixtures().json("res/sc/researchLevel.sc",
                        R"({"s_researchLevel":{"researchLevel":[{"rlid":8011,"riid":801,"level":1}]}})");
        fixtures().json("res/sc/quest.sc", R"({"s_quest":{"quest":[
            {"qiid":40,"cpid":4,"eventmode":1},{"qiid":41,"cpid":5,"eventmode":0}]}})");
        ScDataManager::destroy();
        ScDataManager::getInstance()->loadLoadingSC();
        clearModel();
    }
};

}  // namespace social_test
