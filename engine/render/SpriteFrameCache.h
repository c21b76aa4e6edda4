// The named sprite frames, loaded from sheet property lists and remembered per sheet.
#pragma once

#include "engine/base/Value.h"
#include "engine/files/ResolvedNames.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

/** Main thread only. */
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /** Releases every frame and forgets every sheet (the harness reset does). */
    static void destroyInstance();

    /** Loads a sheet (formats 0 to 3) once per resolved full path. The texture is `textureFile`
     *  when given, else metadata.textureFileName next to the plist, else the plist's name with
     *  ".png"; a missing image gives a placeholder of metadata.size. A frame of the same name
     *  from an earlier sheet is replaced. A missing or malformed plist adds nothing and logs.
     *  True when the sheet is loaded afterwards (by this call or an earlier one): the answer
     *  isSpriteFramesWithFileLoaded would give, from the same resolution of the name. A name
     *  whose sheet is loaded is not resolved again while the file service's search generation
     *  holds (files removed or added past it count once it is told). */
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile = "");
    /** Removes the frames this sheet added that still belong to it, and forgets the load.
     *  An unresolvable or never-loaded name removes nothing. */
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /** The names a loaded sheet put in the cache (its frames and their aliases), whether or not
     *  a later sheet has replaced some of them since; null when the sheet is not loaded. Lets a
     *  caller list a sheet's frames without reading the plist again. */
    const std::set<std::string>* frameNamesOfSheet(const std::string& plist) const;

    /** Null when unknown (never logs: callers use it as an existence test). */
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /** Retains `frame`, replacing any frame of that name; null is ignored. */
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    /** Removes every frame held by nothing but the cache. */
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    size_t getSpriteFrameCount() const { return _frames.size(); }
    /** Changes whenever a frame is added, replaced or removed, or a cache is made or destroyed;
     *  never repeats in a process, so a value remembered with a result derived from the frames
     *  tells whether that result still holds. */
    static unsigned long long revision();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    struct Entry {
        SpriteFrame* frame = nullptr;
        std::string sheet;  // full path of the sheet that added it; "" for addSpriteFrame
    };

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    void put(const std::string& name, SpriteFrame* frame, const std::string& sheet);
    void erase(std::map<std::string, Entry>::iterator it);
    Texture2D* sheetTexture(const std::string& fullPlist, const std::string& named, const std::string& size,
                            const std::string& textureFile);
    // Where a loaded sheet's name resolved: a scene file names its sheet once per sprite.
    ResolvedNames<std::string> _resolvedSheets;
    void addFrames(const std::string& fullPlist, const ValueMap& frames, int format, Texture2D* texture);
    void addFrame(const std::string& name, SpriteFrame* frame, const std::vector<std::string>& aliases,
                  const std::string& fullPlist, std::set<std::string>& added);

    std::map<std::string, Entry> _frames;
    std::map<std::string, std::set<std::string>> _loads;  // sheet full path -> names it added
};

}  // namespace engine
