// ChatDataInfo: the ticker post and the pushed lines.
#include "Features/Social/ChatDataInfo.h"

#include "Features/Social/ChatData.h"
#include "engine/notification/NotificationCenter.h"

void ChatDataInfo::announceLine(ChatData* owned) {
    if (owned == nullptr) return;
    engine::NotificationCenter::getInstance()->postNotification(kNewLineNotification, owned);
    owned->release();
}

void ChatDataInfo::addPushedLine(ChatData* owned) {
    if (owned != nullptr) _pushed.push_back(owned);
}

void ChatDataInfo::cleanAddMeassage() {
    std::vector<ChatData*> lines;
    lines.swap(_pushed);
    for (ChatData* line : lines) line->release();
}
