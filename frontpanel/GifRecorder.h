// Recording the LCD as an animated GIF (giflib): a frame each time the picture changes, each shown
// for as long as the emulated clock ran until the next one, so that the file plays at the device's
// own pace whatever the window's speed. Frames are kept until Finish writes the file, which then
// appears whole or not at all.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class TGifRecorder {
public:
    // A recording ends by itself at these, so that a forgotten one cannot fill the memory.
    static constexpr int64_t MaxMilliseconds = 120'000;
    static constexpr int MaxFrames = 5000;

    void Start(const QString& file);
    bool Active() const { return active; }
    const QString& File() const { return file; }
    // The picture at emulated time now (milliseconds from any start); kept only when it differs
    // from the last one. False once a limit is reached: the caller then finishes.
    bool AddFrame(const QImage& picture, int64_t now);
    // Writes the file with the last frame shown until now; empty on success, else the warning.
    QString Finish(int64_t now);
    int FrameCount() const { return int(frames.size()); }

private:
    struct Frame {
        QImage Picture;
        int64_t Start;
    };
    std::vector<Frame> frames;
    QString file;
    bool active = false;
};

// The GIF file's bytes for the frames with their delays in hundredths of a second; empty when
// giflib refused.
QByteArray EncodeGif(const std::vector<QImage>& frames, const std::vector<int>& delays);
