// Fuzz target: arbitrary bodies for the chat lines pushed or fetched from the chat server, and its reconnect push, through the chat connection into the chat model.
#include "QuietProtobuf.h"
#include "FuzzFrames.h"
#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"
#include "Net/DispatchTalkManager.h"

#include "engine/notification/NotificationCenter.h"
#include "engine/scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const int kIds[] = {848899, 848900, 848901, 848642};

/** Keeps every line it is shown, as a window or screen would, until the input ends. */
class Holder : public engine::Ref, public ChatDataInfoDelegate {
public:
    Holder() {
        engine::NotificationCenter::getInstance()->addObserver(this, ENGINE_SEL_CALLFUNC_O(Holder::posted),
                                                               ChatDataInfo::kNewLineNotification, nullptr);
    }
    ~Holder() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        for (ChatData* line : kept) line->release();
    }
    void posted(engine::Ref* object) {
        if (auto* line = dynamic_cast<ChatData*>(object)) keep(line);
    }
    void message(ChatDataInfo* model) override {
        for (ChatData* line : model->getData()) keep(line);
    }
    void updataMeassage(ChatDataInfo* model) override {
        for (ChatData* line : model->getUpuaData()) keep(line);
    }
    void addMeassageChat(ChatDataInfo* model) override {
        for (ChatData* line : model->getAddMeassage()) keep(line);
        model->cleanAddMeassage();
    }
    void contentChatServerFailure(ChatDataInfo*) override {}
    void changeChatRoomFailure(ChatDataInfo*) override {}

private:
    void keep(ChatData* line) {
        line->retain();
        kept.push_back(line);
    }
    std::vector<ChatData*> kept;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_protobuf::quiet();
    if (size == 0) return 0;
    const int id = kIds[data[0] % 4];
    const bool window = (data[0] / 4) % 2 == 1;
    const std::vector<char> bytes = fuzz::frame(id, data + 1, size - 1);
    const int length = static_cast<int>(bytes.size());
    auto* holder = new Holder();
    ChatDataInfo* model = ChatDataInfo::getInstance();
    if (window) model->setMessageDelegate(holder);
    DispatchTalkManager::getInstance()->onRecv(bytes.data(), length);
    DispatchTalkManager::getInstance()->onRecv(bytes.data(), length);  // the same lines again
    // The model goes first, as at a restart; then what the holder kept is the last share.
    ChatDataInfo::destroy();
    holder->release();
    DispatchTalkManager::destroy();
    engine::Director::getInstance()->mainLoop(0.1f);
    return 0;
}
