// AirBubblesManager: the badge bubbles of the main buttons by category, their recounts, and the acknowledgement of
// "new" marks.
#pragma once

#include "engine/base/Ref.h"

#include <map>

namespace engine {
class Node;
}

/** The badge category of a main button. */
enum AirShowDataType : int {
    AirShowFriends = 0,
    AirShowPets = 1,
    AirShowBag = 2,
    AirShowAcademy = 3,
    AirShowTask = 4,
    AirShowHead = 5,
    AirShowArena = 6,
};

/** The kind of a "new" mark acknowledged to the server. */
enum AirDataType : int {
    AirGuestBook = 2038,
    AirBuildingHelp = 2050,
    AirItem = 3000,
    AirPet = 4000,
    AirPetHelp = 4050,
    AirGameFunction = 6000,
};

/** A short-lived worker for one first display; it deletes itself when done. */
class AirBubblesShow {
  public:
    AirBubblesShow();
    virtual ~AirBubblesShow();
    virtual engine::Node* getShowNode() const { return _showNode; }
    virtual void setShowNode(engine::Node* node) { _showNode = node; }
    /** Draws the first display of `type` on the stored button, then deletes this worker. */
    void run(int type);
    /** Workers alive now. */
    static int liveCount();

  private:
    engine::Node* _showNode = nullptr;
};

/** A short-lived worker for one acknowledgement; it deletes itself when done. */
class AirBubblesLogic {
  public:
    AirBubblesLogic();
    ~AirBubblesLogic();
    void run(int kind, int id, engine::Node* button);
    static int liveCount();
};

/**
 * The process-wide badge manager. Its registry maps a category to the first button shown for
 * it; it does not own the buttons, so the screen that registers them clears it when rebuilt.
 * Counts read myAccount only. Only ButtonNormal buttons get numbers. Main thread only.
 */
class AirBubblesManager : public engine::Ref {
  public:
    static constexpr int kBadgeTag = 1002;
    static constexpr const char* kChangeNotification = "airchangenum";
    static constexpr const char* kAddNewNotification = "AIR_ADD_NEW";
    static constexpr const char* kQuestTipsFile = "icon_quest_tips.ccbi";

    /** Made on first use; it then observes "airchangenum" and "AIR_ADD_NEW". */
    static AirBubblesManager* getInstance();
    /** The singleton when it exists, else null. */
    static AirBubblesManager* peekInstance();
    /** Forgets the buttons and destroys the manager, which stops observing. */
    static void removeIntance();

    /** Registers the button and draws its first display. */
    void showScript(int type, engine::Node* button);
    /** The first button of a category stays registered; a later one is not stored. */
    void saveButton(int type, engine::Node* button);
    engine::Node* getButton(int type) const;
    /** Drops every registration of that button; a screen going away calls it for its buttons. */
    void forgetButton(const engine::Node* button);
    /** Takes the mark off the button (when given) and tells the server. */
    void runScript(int kind, int id, engine::Node* button);
    /** Brings the task button's quest-tips animation up to date. */
    void receiveTask();
    void clearData();
    /** How many times clearData ran on this manager. */
    int clearCount() const { return _clearCount; }
    /** First display for the registered button of the category. */
    void updataAirNum(int type);

    /** The quest-tips update on `button` (none: nothing). */
    static void receiveTaskOn(engine::Node* button);
    /** Category 0's number: new friends plus new friend requests. */
    static int friendsCount();
    /** Category 2's number: items marked new (exactly 1) with a positive amount. */
    static int newItemCount();
    /** Category 3's number: research records marked new. */
    static int newResearchCount();
    /** Category 5: shows the button's tag-1002 child while an achievement can be collected. */
    static void showHeadMark(engine::Node* button);

    ~AirBubblesManager() override;

  private:
    AirBubblesManager();
    void changeAir(engine::Ref* object);
    void postAddNews(engine::Ref* object);

    std::map<int, engine::Node*> _buttons;
    int _clearCount = 0;
};
