// DialogBox: the static speech box of the tutorial's choice scenes: a text, an optional name tag and a row of stars.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

/** The side of the name tag. */
enum Direction {
    DirectionRight = 0,  // tag at the box's right end, text from x 340 (the only one in use)
    DirectionLeft = 1,   // any other value: tag at the left end
};

/**
 * No faces, taps or line list: the owning scene sets the text and the name as the player picks.
 * "<$username>" in a text or name shows the player's name. A missing frame leaves that part out.
 * Main thread only.
 */
class DialogBox : public engine::Layer {
  public:
    /** The box with `stars` stars and `text`; the image is not used. Null when it cannot be made. */
    static DialogBox* createLogBox(int direction, const std::string& image, int stars, const std::string& text);

    ~DialogBox() override = default;

    /** Sets the text, creating its label the first time. */
    void creaLable(const std::string& text);
    /**
     * A non-empty name: the first one builds the tag (its size fits that name) and moves the
     * text aside; later ones only change the name label's text. An empty name leaves the tag
     * as it is and only lays the text out for a box without a tag.
     */
    void createTiled(const std::string& name);
    /** Adds the box to the running scene at the highest z-order. */
    void ShowBox();
    /** A bitmap-font label "No." + n at the box's lower right. */
    void createNo(int n);
    /** The image fitted into a small frame at the box's lower right, with a gender mark. */
    void createIcon(const std::string& image, bool female);

    engine::Node* getSpeechBox() const { return _speechBox; }
    engine::Label* getTextLabel() const { return _text; }
    engine::Label* getNameLabel() const { return _name; }
    engine::Node* getNameTag() const { return _nameTag; }
    int getStars() const { return _stars; }
    int getDirection() const { return _direction; }

  protected:
    DialogBox() = default;

  private:
    bool initwinthBox(int direction, int stars, const std::string& text);
    void createBg();
    void createStar(int n);
    void cerateImage() {}

    engine::Node* _speechBox = nullptr;
    int _direction = DirectionRight;
    int _stars = 0;
    engine::Label* _text = nullptr;
    engine::Label* _name = nullptr;
    engine::Node* _nameTag = nullptr;
};
