// VisitLoadingScene: the loading screen of a visit: asks for the visited island, then hands over to the visited town.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class VisitLoadingLogic;

/**
 * Shown while the visited island is loaded into visitAccount. It owns its loading logic from
 * entering the stage until the logic's one line arrives (or until it is destroyed) and the
 * sprite sheets of its picture until it is destroyed. Main thread only.
 */
class VisitLoadingScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(VisitLoadingScene)

    /** A new autoreleased scene holding one loading layer for that player and activity id
     *  (0 a plain visit, 1 from the travel list); stores the activity id in myAccount. */
    static engine::Scene* scene(int uid, int activityId);

    virtual int getUid() const { return _uid; }
    virtual void setUid(int uid) { _uid = uid; }
    virtual int getActiviyid() const { return _activiyid; }
    virtual void setActiviyid(int id) { _activiyid = id; }

    bool init() override;
    void onEnter() override;
    /** The logic's line. An "ERROR" line (an answer stayed away) shows the network dialog, whose
     *  one button goes home through the go-home loading; any other line means the island is in,
     *  and the visited town replaces this screen. */
    void gameLoginLogicCallback(const std::string& line);

    VisitLoadingLogic* getLogic() const { return _logic; }
    const std::set<std::string>& getLoadedSheets() const { return _sheets; }

protected:
    VisitLoadingScene() = default;
    ~VisitLoadingScene() override;

private:
    void showNetworkDialog(const std::vector<std::string>& fields);

    int _uid = 0;
    int _activiyid = 0;
    VisitLoadingLogic* _logic = nullptr;
    std::set<std::string> _sheets;
    std::shared_ptr<VisitLoadingScene*> _alive = std::make_shared<VisitLoadingScene*>(this);
};
