// The window's recordings: the LCD as an animated GIF, the device's input for an exact replay,
// and the replay of such a recording, with the emulated clock (run slices since the start) that
// stamps them. Each step returns what the window is to say about it; the window shows it.
#pragma once

#include "GifRecorder.h"
#include "session/InputRecord.h"

#include <QImage>
#include <QString>
#include <optional>

struct RecordingOutcome {
    QString Message; // for the face, empty for none
    QString Warning; // for a warning box, empty for none
};

class TRecordings {
public:
    bool RecordingLcd() const { return gif.Active(); }
    bool RecordingInput() const { return recorder.has_value(); }
    bool Replaying() const { return player.has_value(); }
    // Whether the run tick must call BeforeSlice before each of its slices.
    bool Hooked() const { return recorder || player; }
    int64_t Milliseconds() const;

    // Before each slice while Hooked(): the replay's input, the recording's sample. False ends the
    // tick there: the replay has reached its end.
    bool BeforeSlice();
    // After each run tick, with the LCD's picture now: a frame for the GIF; the outcome when a
    // recording reached its limit or the replay its end.
    std::optional<RecordingOutcome> TickRan(bool hooked, const QImage& lcd);

    RecordingOutcome StartLcd(const QString& file, const QImage& lcd);
    RecordingOutcome StopLcd();
    // Saves the machine beside file first, as the replay's starting state.
    RecordingOutcome StartInput(const QString& file);
    RecordingOutcome StopInput();
    // Reads a recording for a replay; the window then loads its starting state and calls Replay.
    RecordingOutcome ReadReplay(const QString& file, InputRecord& record);
    RecordingOutcome Replay(InputRecord record, const QString& file);
    void StopReplay() { player.reset(); }

private:
    TGifRecorder gif;
    std::optional<TInputRecorder> recorder;
    QString recordFile;
    std::optional<TInputPlayer> player;
    int64_t slices = 0;
};
