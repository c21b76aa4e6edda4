// Tests of the breeding permission window through the touch entries, with the choice read at the fake game server.
#include "Features/PetCare/LoveSetting.h"
#include "PetCareFixture.h"
#include "UI/ButtonNormal.h"

namespace {

using engine::Color3B;
using engine::test::Touches;
using pet_care_test::PetCareTest;

// Green marks the chosen one of the two answer buttons, blue the other.
const Color3B kChosen(126, 210, 34);
const Color3B kNormal(90, 170, 197);

class LoveSettingTest : public PetCareTest {
protected:
    // Records a failure and returns null when no window comes, so callers check the result with
    // ASSERT_NE before using it. Without the second of frames the buttons would still be moving
    // when a test taps them.
    LoveSetting* open(ZQMyPetBreedInfo* pet) {
        LoveSetting* w = LoveSetting::createSetting(pet);
        EXPECT_NE(w, nullptr);
        if (w == nullptr) return nullptr;
        w->addAtSceneCenter(true, true);
        frames().runFor(1.0);  // the slide-in
        return w;
    }
};

TEST_F(LoveSettingTest, OkSendsTheChoiceAndStoresItAtOnceAndOtherClosesSendNothing) {
    connect();
    ZQMyPetBreedInfo* pet = own(7, 1001);
    pet->setBelove(1);
    struct Case {
        const char* why;
        std::vector<bool> taps;  // true: yes, false: no
        // Doubles as the permission expected on the pet, the final choice (1 for yes) and the
        // second number of the request.
        int sent;
    } cases[] = {{"untouched", {}, 1}, {"no", {false}, 0}, {"no, then yes twice", {false, true, true}, 1}};
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        // The case before may have stored 0, as "no" does, and the window opens with the stored
        // permission chosen.
        pet->setBelove(1);
        LoveSetting* w = open(pet);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getYesButton()->getColor(), kChosen) << c.why;
        EXPECT_EQ(w->getNoButton()->getColor(), kNormal) << c.why;
        for (bool yes : c.taps) tap(yes ? w->getYesButton() : w->getNoButton());
        const bool choice = c.sent == 1;
        EXPECT_EQ(w->getYesButton()->getColor(), choice ? kChosen : kNormal) << c.why;
        EXPECT_EQ(w->getNoButton()->getColor(), choice ? kNormal : kChosen) << c.why;
        EXPECT_EQ(w->getChoice(), choice) << c.why;
        tap(w->getOkButton());
        EXPECT_EQ(pet->getBelove(), c.sent) << c.why;
        // Upid first, then the choice: the cases give {7, 1}, {7, 0} and {7, 1}, so an OK without
        // a tap still sends.
        expected.push_back(body({7, c.sent}));
        frames().runFor(1.0);
        EXPECT_EQ(WindowManager::getInstance()->getTopWindow(), nullptr) << "OK closes: " << c.why;
    }

    // Opened on a pet without permission: no is green; closed without OK it sends nothing.
    pet->setBelove(0);
    LoveSetting* w = open(pet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getNoButton()->getColor(), kChosen);
    tap(w->getYesButton());
    // Yes is chosen by now, so a close that stored the choice would leave 1 on the pet.
    w->removeWindowFromParent();
    frames().runFor(1.0);
    EXPECT_EQ(pet->getBelove(), 0);
    EXPECT_EQ(bodiesAt(server, 326708, expected.size()), expected);
    EXPECT_EQ(LoveSetting::createSetting(nullptr), nullptr);
}

}  // namespace
