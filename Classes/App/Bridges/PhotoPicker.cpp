// PhotoPicker: the "ImagePickerEvent" listener.
#include "App/Bridges/PhotoPicker.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

namespace {

// Returns the static pointer by reference, so getInstance can fill it and destroyInstance can null
// it; the next getInstance then builds a fresh picker.
PhotoPicker*& instance() {
    static PhotoPicker* picker = nullptr;
    return picker;
}

} // namespace

PhotoPicker* PhotoPicker::getInstance() {
    if (!instance()) instance() = new PhotoPicker();
    return instance();
}

void PhotoPicker::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

PhotoPicker::PhotoPicker() {
    _listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "ImagePickerEvent", [this](engine::EventCustom* event) { onImagePicked(event->getUserData()); });
    // Our own reference keeps the pointer valid until the destructor hands it back to the
    // dispatcher.
    _listener->retain();
}

PhotoPicker::~PhotoPicker() {
    // The lambda captured a raw this, so the listener must leave the dispatcher before the picker
    // is gone, and before our reference is released.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
}

void PhotoPicker::onImagePicked(void* image) {
    if (!image || !_callback) return;
    // A copy, so a callback that stores a new one still completes.
    const Callback callback = _callback;
    callback(image);
}
