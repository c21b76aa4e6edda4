// ResAction: the reward pop-ups, "+n" with its icon for each entry of a reward, rising and fading one after another.
#pragma once

#include <map>
#include <queue>

#include "engine/base/Types.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

/**
 * Never added to a scene: the object lives as long as the callbacks of its pop-ups hold it
 * (each pending call retains it), so the caller keeps no reference. The pop-ups go into the
 * running scene; each starts 0.35 s after the one before, and the whole animation ends, with
 * every pop-up still shown, at the first pop-up end (2 s after its start) that finds no entry
 * left to start. Without a running scene nothing is shown. An id without an icon frame shows
 * its text alone. Main thread only.
 */
class ResAction : public engine::Node {
  public:
    /** Z-order of the pop-ups in the running scene. */
    static constexpr int kPopupZ = 1000;

    /** Copies the reward (id to amount, shown in ascending id order) and shows its first entry
     *  at `point` (in the running scene's space) at once; null when it cannot be made. */
    static ResAction* createAction(const std::map<int, int>& rewards, const engine::Vec2& point);

    ~ResAction() override;

    /** Shows the next pop-up when an entry is still queued. */
    void SaleCallBack();
    /** Ends the whole animation when no entry is queued; otherwise does nothing. */
    void ActionOver();

    /** The pop-ups shown so far and not yet ended. */
    const engine::Vector<engine::Node*>& getPopups() const { return _popups; }

  protected:
    ResAction() = default;

  private:
    bool initAction(const std::map<int, int>& rewards, const engine::Vec2& point);
    void createResNode();

    std::map<int, int> _rewards;
    std::queue<int> _ids;
    std::queue<int> _amounts;
    engine::Vec2 _start;
    engine::Vector<engine::Node*> _popups;
};
