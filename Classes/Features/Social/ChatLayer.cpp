// ChatLayer: making the window and keeping the lines it takes.
#include "Features/Social/ChatLayer.h"

#include "Features/Social/ChatData.h"
#include "Features/Social/ChatDataInfo.h"

ChatLayer* ChatLayer::createChat() {
    auto* window = new ChatLayer();
    if (!window->initWindow(DataDef::bigNormalWindow, true)) {
        delete window;
        return nullptr;
    }
    window->setName(kName);
    window->autorelease();
    return window;
}

void ChatLayer::takePushedLines(ChatDataInfo* model) {
    if (model == nullptr) return;
    for (ChatData* line : model->getAddMeassage()) {
        line->retain();
        _lines.push_back(line);
    }
    model->cleanAddMeassage();
}

ChatLayer::~ChatLayer() {
    for (ChatData* line : _lines) line->release();
}
