// Fixture of the town figure tests: a walk map shown in the scene, pet art, pet records and walkers stepped by the test.
#pragma once

#include <string>
#include <vector>

#include "Foundation/ResourceManager.h"
#include "Scene/FightScene/FightNodeLoaders.h"
#include "Scene/Town/SoldierDisplayObject.h"
#include "Scene/Town/SoldierSprite.h"
#include "TownMapEnv.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/town/FigureFixtures.h"

namespace town_test {

class FigureEnv : public TownMapEnv {
protected:
    static constexpr const char* kBase = "petbreed_11";

    void SetUp() override {
        TownMapEnv::SetUp();
        registerFightNodeLoaders();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        for (engine::Ref* r : held) r->release();
        held.clear();
        letParkedSearchesEnd();
        if (map) map->removeFromParentAndCleanup(true);
        resetFigureRegistry();
        TownMapEnv::TearDown();
    }

    /** Searches whose owner let go while their worker ran end before the walk map goes. */
    void letParkedSearchesEnd() {
        EXPECT_TRUE(runUntil([] {
            SoldierFindPathManager::getInstance()->update(0.f);
            return SoldierFindPathManager::getInstance()->size() == 0;
        })) << "a parked search never ended";
    }

    /** A w × h map of open land (gid 20) with the marks, added to the scene. */
    engine::TMXTiledMap* showMap(int w, int h, const std::vector<GidMark>& marks = {}) {
        map = loadMap(w, h, 20, marks);
        scene->addChild(map);
        return map;
    }

    template <class T>
    T* hold(T* r) {
        r->retain();
        held.push_back(r);
        return r;
    }

    /** A figure of the pet art `base` on the tile, in the map (the art must have been written). */
    SoldierSprite* figure(const std::string& base, const engine::Vec2& at, ZQMyPetBreedInfo* pet = nullptr) {
        ResourceManager::getInstance()->addSearchPath("res/pets/" + base);
        SoldierFrameManager::shareInstance()->addPlistForCache("res/pets/" + base + "/" + base, base);
        SoldierSprite* f = SoldierSprite::create();
        f->initWithParam(SoldierFrameManager::shareInstance()->getSoldierFrameObj(base));
        f->setTilePosition(at);
        f->setSoldierData(pet);
        map->addChild(f);
        return f;
    }

    /** A walker of a new pet (held by the test). */
    SoldierDisplayObject* walker(int upid, int work = 0) {
        ZQMyPetBreedInfo* pet = newPet(upid, kBase, 11, work);
        SoldierDisplayObject* w = hold(SoldierDisplayObject::create(pet));
        pet->release();
        return w;
    }

    /** The body shows the frame of that name. */
    static bool shows(const SoldierSprite* f, const std::string& name) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame && f->getBody()->isFrameDisplayed(frame);
    }

    engine::Scene* scene = nullptr;
    engine::TMXTiledMap* map = nullptr;
    std::vector<engine::Ref*> held;
};

}  // namespace town_test
