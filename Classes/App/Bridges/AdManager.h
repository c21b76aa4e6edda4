// AdManager: rewarded videos over two weighted channels, and the notice that a video has ended.
#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

/** A video channel; -1 stands for none. */
enum AdsType : int {
    AdsNone = -1,
    AdsU = 0,  // the channel named "u"
    AdsV = 1,  // the channel named "v"
};

/** One configured video channel and its weight (always above 0 once listed). */
struct S_AdInfo {
    std::string name;
    int weight = 0;
};

/**
 * The process-wide rewarded-video service, made on first use; it is the target of the
 * "adLookOver" bridge selector. The Java side's ads class shows the videos. Main thread
 * only, except that the end of a video may be reported from the Java side's thread.
 */
class AdManager : public engine::Node {
public:
    static AdManager* getInstance();
    /** Deletes the singleton (the next getInstance starts uninitialised, with no channels); used by tests. */
    static void destroyInstance();

    /** Registers the "adLookOver" selector in the group "AdManager"; only the first call does anything. */
    void initAd(bool unused);
    bool isInitialised() const { return _initialised; }
    /**
     * Reads GLOBAL_VIDEO_CHANNEL_RATE: a JSON array of texts "name:weight", appended in
     * order when the weight (a decimal integer) is above 0. Any other text, element or
     * weight adds nothing.
     */
    void initChannel();
    const std::vector<S_AdInfo>& getChannels() const { return _channels; }

    static AdsType getTypeByName(const std::string& name);
    /** Whether a video of the channel is ready; false for a type that is no channel. */
    bool adIsOK(AdsType type);
    void showAd(AdsType type);
    /**
     * The channel to offer now: one drawn by weight (r = lrand48() mod 10 after seeding with
     * the time; the first channel whose running weight x 10 / total reaches r + 1) when its
     * video is ready, else with several channels the first ready one in list order, else -1.
     */
    AdsType checkStatus();

    /** The bridge handler: lookOver("isSkipped" is the text "Y"). */
    void adLookOver(engine::Node* sender, engine::Ref* data);
    /** Posts "Notif_addGem" with a boxed bool `skipped` in a later frame, from any thread. */
    void lookOver(bool skipped);

private:
    AdManager() = default;

    bool _initialised = false;
    std::vector<S_AdInfo> _channels;
};
