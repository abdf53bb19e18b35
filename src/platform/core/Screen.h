#pragma once

namespace kestrova {

// The screen (window or offscreen surface) the game draws to, in pixels. The host keeps the size
// current; the game may ask for another resolution, which the host applies when it can.
class Screen {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool FullScreen() const { return fullScreen_; }
    // Native size of the display (the whole monitor in a window host).
    int NativeWidth() const { return nativeWidth_; }
    int NativeHeight() const { return nativeHeight_; }

    // Asks the host for a resolution; takes effect when the host applies it.
    void SetResolution(int width, int height, bool fullScreen) {
        requestedWidth_ = width;
        requestedHeight_ = height;
        fullScreen_ = fullScreen;
        requestPending_ = true;
    }

    // Host only.
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetNativeSize(int width, int height) {
        nativeWidth_ = width;
        nativeHeight_ = height;
    }
    bool TakeRequest(int& width, int& height, bool& fullScreen) {
        if (!requestPending_) {
            return false;
        }
        requestPending_ = false;
        width = requestedWidth_;
        height = requestedHeight_;
        fullScreen = fullScreen_;
        return true;
    }

private:
    int width_ = 1280;
    int height_ = 720;
    int nativeWidth_ = 1280;
    int nativeHeight_ = 720;
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    bool fullScreen_ = false;
    bool requestPending_ = false;
};

}  // namespace kestrova
