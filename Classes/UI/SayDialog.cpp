// SayDialog: building the box, resolving each line's speaker, face, name tag and text, taps and the end.
#include "UI/SayDialog.h"

#include <new>

#include "Foundation/ResourceManager.h"
#include "Foundation/ScaleFactor.h"
#include "Foundation/Shorthands.h"
#include "UI/UiUtil.h"
#include "Model/PeopleInfoManager.h"
#include "Model/PetsManager.h"
#include "Model/ZQAccount.h"
#include "Model/ZQPetBreedInfo.h"
#include "Model/ZQPetCatalogue.h"
#include "UI/SceneFileFactory.h"
#include "UI/TouchListener.h"
#include "UI/UiUtil.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/text/Label.h"

namespace {

// Layout numbers, reference-screen units (scaled where used).
constexpr float kBoxMargin = 6.f;
// Twice the box margin, so the box keeps the same distance from both sides of the screen.
constexpr float kBoxSideCut = 12.f;
constexpr float kBoxHeight = 134.f;
constexpr float kTextSize = 18.f;
constexpr float kTextTop = 34.f;
constexpr float kTextX = 24.f;
constexpr float kTextWide = 650.f;
constexpr float kTextNarrow = 514.f;
constexpr float kTextXBesideFace = 340.f;
constexpr float kTextXAfterTag = 160.f;
constexpr float kTextXRightNoTag = 80.f;
constexpr float kTagWidth = 196.f;
constexpr float kTagHeight = 50.f;
constexpr float kTagFitWidth = 200.f;  // compared with the label's unscaled width as it is
constexpr float kTagPadAtScale1 = 80.f;
constexpr float kTagPad = 160.f;
constexpr float kTagRightGap = 28.f;
constexpr float kTagLeftX = 20.f;
constexpr float kTagDrop = 2.f;
constexpr float kFaceMaxWidth = 320.f;
constexpr int kDimOpacity = 50;
constexpr int kBoxZ = 2;
constexpr int kFaceZ = 2;
constexpr int kTagZ = 3;
constexpr int kDimZ = -1;
const engine::Color3B kBoxColour(90, 170, 197);
const engine::Color3B kTextColour(51, 51, 51);

constexpr const char* kUsername = "<$username>";
constexpr const char* kPetFaceFolder = "res/all/ccbi/";
constexpr const char* kPersonFaceSuffix = "_face.ccbi";
constexpr const char* kPetFaceAnimation = "chat";
constexpr int kOwnCharacter = 1;
constexpr int kFirstPet = 1;
constexpr int kTutorialState = 9;

float scale() {
    return ScaleFactor::getInstance()->scale;
}

// Without an account the name is empty, and the placeholder in a line is then replaced by nothing.
std::string playerName() {
    return myAccount != nullptr ? myAccount->getUsername() : std::string();
}
std::string withPlayerName(const std::string& s) {
    return UiUtil::stringByReplacingOccurrencesOfString(s, kUsername, playerName().c_str());
}

/** Who speaks a line: the face file's base and the name on the tag. */
struct Speaker {
    // Either field may stay empty: without a face base no face is shown, and without a name there
    // is no tag and the text is laid out differently.
    std::string faceBase;
    std::string name;
};

ZQPeopleInfo* person(int ppid) {
    PeopleInfoManager* people = myAccount != nullptr ? myAccount->getPPeopleInfoManager() : nullptr;
    return people != nullptr ? people->getPeopleInfoForPpid(ppid) : nullptr;
}

ZQPetInfo* petSpecies(int piid) {
    PetsManager* pets = myAccount != nullptr ? myAccount->getPetsManager() : nullptr;
    if (pets == nullptr) return nullptr;
    const ZQPetBreedInfo* form =
        piid == kFirstPet ? pets->getMyPetBreedInfoForInit() : pets->getPetBreedInfoForPiid(piid);
    return form != nullptr ? form->getPetInfo() : nullptr;
}

// The person id has priority: ppid 1 is the player, a higher one another person, and the pet id
// counts only when ppid is below 1. A line with neither, or whose lookup fails, returns an empty
// speaker and is shown as plain text.
Speaker speakerOf(const StorySay& line) {
    Speaker s;
    if (line.ppid == kOwnCharacter) {
        if (myAccount == nullptr) return s;
        if (const ZQPeopleInfo* own = person(myAccount->getPpid())) s.faceBase = own->getRsbase();
        // In this one account state the player's face is shown without a name tag.
        if (myAccount->getState() != kTutorialState) s.name = myAccount->getUsername();
    } else if (line.ppid > kOwnCharacter) {
        if (const ZQPeopleInfo* p = person(line.ppid)) {
            s.faceBase = p->getRsbase();
            s.name = text(p->getName());
        }
    } else if (line.piid >= kFirstPet) {
        if (const ZQPetInfo* pet = petSpecies(line.piid)) {
            s.name = text(pet->getName());
            // A pet's entry becomes a full path here, while a person's base still needs the suffix
            // that updateContent adds.
            s.faceBase = kPetFaceFolder + pet->getRsphoto();
        }
    }
    return s;
}

}  // namespace

SayDialog* SayDialog::create(int sayId, bool removeOnClose, bool dim) {
    auto* dialog = new (std::nothrow) SayDialog();
    if (dialog == nullptr) return nullptr;
    dialog->_removeOnClose = removeOnClose;
    if (!dialog->initCount(sayId, dim)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

SayDialog::~SayDialog() {
    // The faces go before their sheets, so no child still uses a texture when it is removed.
    removeAllChildren();
    for (const std::string& sheet : _loadedSheets) ResourceManager::getInstance()->removeTexture2DByPlist(sheet);
    TouchListener::drop(_listener);
}

bool SayDialog::initCount(int sayId, bool dim) {
    if (!init()) return false;
    _sayId = sayId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    _listener = engine::EventListenerTouchOneByOne::create();
    // The dialog keeps its own reference, so the pointer stays valid until the destructor whatever
    // the dispatcher does with the listener.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);

    // The casts cut the size to whole units, so a width of 1011.6 becomes 1011.
    const engine::Size boxSize(static_cast<float>(static_cast<int>(win.width - s(kBoxSideCut))),
                               static_cast<float>(static_cast<int>(s(kBoxHeight))));
    _speechBox = UiUtil::sayDialogNode(boxSize, kBoxColour);
    _speechBox->setPosition(s(kBoxMargin), s(kBoxMargin));
    addChild(_speechBox, kBoxZ);

    // A missing story is not a failure: the dialog is created without lines and closes as soon as
    // it enters a scene, unless setNpcFightSay supplies some first.
    if (const ZQStory* story = findStory()) _lines = story->getStorySayVector();

    if (dim) {
        engine::LayerColor* shade =
            engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), win.width, win.height);
        shade->setPosition(0.f, 0.f);
        // The negative order draws the shade behind the dialog's box and faces, which have
        // positive ones.
        addChild(shade, kDimZ);
    }
    return true;
}

ZQStory* SayDialog::findStory() const {
    StoryManager* stories = myAccount != nullptr ? myAccount->getPStoryManager() : nullptr;
    if (stories == nullptr) return nullptr;
    for (ZQStory* story : stories->getStoryScVector()) {
        if (story->getStid() == _sayId) return story;
    }
    return nullptr;
}

// Replaces the story's ordinary lines with one randomly picked group for the given outcome. The
// line index is not reset, so call this before the dialog enters the scene to start at the group's
// first line. An unknown type, a missing story or an empty set of groups leaves the lines as they
// are.
void SayDialog::setNpcFightSay(int type) {
    const ZQStory* story = findStory();
    if (story == nullptr) return;
    std::vector<std::vector<StorySay>> groups;
    switch (type) {
        case SAYTYPE_START:
            // The three outcomes use different types, so their groups are copied into one common
            // form for the pick below.
            for (const StorySayStart& g : story->getStorySayStartVector()) groups.emplace_back(g.begin(), g.end());
            break;
        case SAYTYPE_WIN:
            for (const StorySayWin& g : story->getStorySayWinVector()) groups.emplace_back(g.begin(), g.end());
            break;
        case SAYTYPE_LOSE:
            for (const StorySayLose& g : story->getStorySayLoseVector()) groups.emplace_back(g.begin(), g.end());
            break;
        default:
            return;
    }
    // Without this test the upper bound of the pick would be -1.
    if (groups.empty()) return;
    const int pick = engine::random::randomInt(0, static_cast<int>(groups.size()) - 1);
    _lines = groups[static_cast<size_t>(pick)];
}

void SayDialog::onEnter() {
    engine::Node::onEnter();
    // Entering the scene shows the first line. The index moves on with every line shown, so
    // entering again continues with the next one.
    updateContent();
}

void SayDialog::onExit() {
    engine::Node::onExit();
}

void SayDialog::updateContent() {
    if (_lineIndex < 0 || _lineIndex >= static_cast<int>(_lines.size())) {
        onCloseSayDialog();
        return;
    }
    // A copy, because creatLable runs the caller's callback, and that could replace _lines through
    // setNpcFightSay.
    const StorySay line = _lines[static_cast<size_t>(_lineIndex)];
    const bool right = line.way == 1;
    const Speaker speaker = speakerOf(line);
    const bool personFace = line.piid < kFirstPet;
    if (speaker.faceBase.empty()) {
        removeFace();
    } else if (personFace) {
        cerateImage(speaker.faceBase + kPersonFaceSuffix, line.face, right, true);
    } else {
        cerateImage(speaker.faceBase, kPetFaceAnimation, right, false);
    }
    // The text must exist before createTiled runs, since that call sets its final width and x
    // position.
    creatLable(text(line.say));
    createTiled(speaker.name, right);
    // Moved on last, because creatLable hands the index of the line being shown to the text
    // callback.
    ++_lineIndex;
}

void SayDialog::removeFace() {
    if (_face == nullptr) return;
    _face->removeFromParent();
    // The parent held the face, so the pointer must not be used once it is removed.
    _face = nullptr;
}

void SayDialog::cerateImage(const std::string& file, const std::string& animation, bool right, bool person) {
    removeFace();
    std::set<std::string> sheets;
    engine::Node* face = SceneFileFactory::createNodeAndSheets(file, sheets);
    // Recorded even when no face was made, so the destructor also removes sheets loaded by a
    // failed attempt.
    _loadedSheets.insert(sheets.begin(), sheets.end());
    if (face == nullptr) return;
    if (auto* timeline = dynamic_cast<engine::AnimationManager*>(face->getUserObject())) {
        timeline->runAnimationsForSequenceNamed(animation);
    }
    const float s = scale();
    face->setScale(s);
    const float width = face->getContentSize().width * s;
    // The local s hides the scaling function of the same name, hence the leading colons.
    const float maxWidth = ::s(kFaceMaxWidth);
    if (right) {
        face->setPosition(_speechBox->getContentSize().width, 0.f);
        face->setScaleX(-s);
        // A face wider than the limit is pushed outwards by the excess: at 400 against 320 it
        // moves 80 further right, and on the left side it starts at -80.
        if (width > maxWidth) face->setPositionX(face->getPositionX() + (width - maxWidth));
    } else {
        face->setAnchorPoint(engine::Vec2(0.f, 0.f));
        face->setPosition(0.f, 0.f);
        if (width > maxWidth) face->setPositionX(maxWidth - width);
        // A pet's face gets the negative x scale on both sides, a person's just on the right.
        if (!person) face->setScaleX(-s);
    }
    _face = face;
    addChild(face, kFaceZ);
}

void SayDialog::creatLable(const std::string& raw) {
    std::string shown = withPlayerName(raw);
    if (_text != nullptr) {
        _text->removeFromParent();
        _text = nullptr;
    }
    // The callback sees the text with the player's name already filled in; a placeholder in what
    // it returns is not replaced again.
    if (_textCallback) shown = _textCallback(_sayId, _lineIndex, shown);
    const float boxHeight = _speechBox->getContentSize().height;
    _text = UiUtil::createTTF(shown, s(kTextSize), kTextColour, engine::Size(s(kTextWide), 0.f),
                              engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
    // The anchor is the top left corner, so a longer text grows downwards from a fixed first line.
    _text->setAnchorPoint(engine::Vec2(0.f, 1.f));
    _textPosition = engine::Vec2(s(kTextX), boxHeight - s(kTextTop));
    _text->setPosition(_textPosition);
    _speechBox->addChild(_text);
}

void SayDialog::createTiled(const std::string& rawName, bool right) {
    const std::string name = withPlayerName(rawName);
    if (_nameTag != nullptr) {
        _nameTag->removeFromParent();
        _nameTag = nullptr;
    }
    float textWidth = 0.f;
    float textX = 0.f;
    if (name.empty()) {
        // These widths and positions are in reference units and are scaled once at the end. A face
        // on the right leaves 514 for the text, starting at 80 without a tag and at 160 with one;
        // otherwise the text is 650 wide and starts at 340.
        textWidth = right ? kTextNarrow : kTextWide;
        textX = right ? kTextXRightNoTag : kTextXBesideFace;
    } else {
        engine::Label* label = UiUtil::createTTF(name, s(kTextSize), kTextColour);
        const float labelWidth = label->getContentSize().width;
        engine::Size tagSize(s(kTagWidth), s(kTagHeight));
        if (labelWidth > kTagFitWidth) {
            const float pad = scale() == 1.f ? s(kTagPadAtScale1) : s(kTagPad);
            // A label of 240 at scale 1 gives a tag of 240 + 80 = 320; labels up to 200 keep the
            // standard width of 196.
            tagSize.width = (labelWidth + pad) * label->getScale();
        }
        _nameTag = UiUtil::sayDialogNode(tagSize, kBoxColour);
        _nameTag->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setPosition(tagSize.width / 2, tagSize.height / 2);
        _nameTag->addChild(label);
        const engine::Size box = _speechBox->getContentSize();
        // The tag goes to the side away from the face. Its anchor is at half height, so it
        // straddles the top edge of the box.
        if (right) {
            _nameTag->setPosition(s(kTagLeftX), box.height - s(kTagDrop));
            textWidth = kTextNarrow;
            textX = kTextXAfterTag;
        } else {
            // The x is that of the tag's left edge, so its own width is subtracted: a box of 1012
            // and a tag of 196 give 1012 - 196 - 28 = 788, and a wider tag grows to the left.
            _nameTag->setPosition(box.width - tagSize.width - s(kTagRightGap), box.height - s(kTagDrop));
            textWidth = kTextWide;
            textX = kTextXBesideFace;
        }
        _speechBox->addChild(_nameTag, kTagZ);
        _nameTag->setVisible(true);
    }
    if (_text != nullptr) {
        _text->setDimensions(s(textWidth), _text->getDimensions().height);
        _text->setPositionX(s(textX));
    }
}

bool SayDialog::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Kept for advance(), which judges the start of the touch as well as its end.
    _touchStart = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    if (!engine::Rect(0.f, 0.f, size.width, size.height).containsPoint(_touchStart)) return false;
    return isVisible() && UiUtil::hasVisibleParents(this);
}

void SayDialog::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    advance(convertToNodeSpace(touch->getLocation()));
}

void SayDialog::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    // A cancelled touch moves the dialog on just like a finished one.
    advance(convertToNodeSpace(touch->getLocation()));
}

void SayDialog::advance(const engine::Vec2& endPoint) {
    if (_outsideOnly && _speechBox != nullptr) {
        const engine::Rect box = _speechBox->getBoundingBox();
        // In this mode both ends of the touch must lie outside the box; a drag that starts or ends
        // on it does not move on. The points are in the dialog's space, which is also that of the
        // box's bounding rectangle.
        if (box.containsPoint(_touchStart) || box.containsPoint(endPoint)) return;
    }
    updateContent();
}

void SayDialog::onCloseSayDialog() {
    // The close callback or the removal may drop the last holder; the end of the frame frees it.
    retain();
    if (_closeCallback) {
        // Moved out and cleared before the call, so it runs once even if it closes the dialog
        // again, and a callback it sets meanwhile is kept.
        const CloseCallback fn = std::move(_closeCallback);
        _closeCallback = nullptr;
        fn(this, _sayId);
    }
    // The callback may have removed the dialog already, hence the parent test. With _removeOnClose
    // false the dialog stays in the scene, and a later tap past the last line comes back here.
    if (getParent() != nullptr && _removeOnClose) {
        stopAllActions();
        pause();
        removeFromParentAndCleanup(true);
    }
    autorelease();
}
