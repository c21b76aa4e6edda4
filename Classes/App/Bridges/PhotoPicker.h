// PhotoPicker: keeps the profile photo choice's settings and hands the platform's picked image to the stored callback.
#pragma once

#include <functional>
#include <string>

namespace engine {
class EventListenerCustom;
}

/**
 * The process-wide picker, made on first use. It listens for the custom event
 * "ImagePickerEvent" that the platform raises with the picked image as user data (a path
 * text, valid during the call) and calls the stored callback with it; an event without
 * data, or before a callback was stored, is ignored. The labels, width and quality are
 * kept for the platform side; nothing here reads them. Main thread only.
 */
class PhotoPicker {
public:
    using Callback = std::function<void(void* image)>;

    static PhotoPicker* getInstance();
    /** Removes the listener and deletes the singleton; the game keeps it for the whole run (tests make a fresh one). */
    static void destroyInstance();

    /** Stores the callback; the platform side shows the choice on its own. */
    void callImagePickerWithPhotoAndCamera(Callback callback) { setListener(std::move(callback)); }
    void setListener(Callback callback) { _callback = std::move(callback); }
    void setImageWidth(float width) { _imageWidth = width; }
    void setImageQuality(float quality) { _imageQuality = quality; }
    void setTextCamera(const std::string& text) { _textCamera = text; }
    void setTextPhotoPicker(const std::string& text) { _textPhotoPicker = text; }
    void setTextCancel(const std::string& text) { _textCancel = text; }
    void uesrImageClicked() {}

    float getImageWidth() const { return _imageWidth; }
    float getImageQuality() const { return _imageQuality; }
    const std::string& getTextCamera() const { return _textCamera; }
    const std::string& getTextPhotoPicker() const { return _textPhotoPicker; }
    const std::string& getTextCancel() const { return _textCancel; }

    PhotoPicker(const PhotoPicker&) = delete;
    PhotoPicker& operator=(const PhotoPicker&) = delete;

private:
    PhotoPicker();
    ~PhotoPicker();
    void onImagePicked(void* image);

    Callback _callback;
    std::string _textCamera;
    std::string _textPhotoPicker;
    std::string _textCancel;
    float _imageWidth = 0.f;
    float _imageQuality = 0.f;
    engine::EventListenerCustom* _listener = nullptr;  // retained
};
