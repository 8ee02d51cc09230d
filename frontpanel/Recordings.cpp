/*
 * Counts run slices as an emulated clock, stamps the LCD's GIF frames with it, and feeds a
 * recorder and a player of device input. In a hooked tick BeforeSlice goes ahead of each slice;
 * TickRan then closes the tick by taking a frame and noticing that a replay has ended. Failures
 * come back as text in the outcome.
 */
#include "Recordings.h"

#include "StateCommands.h"
#include "core/Def.h"
#include "fileio/SaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString NameOf(const QString& file) { return QFileInfo(file).fileName(); }

} // namespace

// A hooked tick of four slices moves this clock by four intervals, an unhooked one by a single
// interval, because TickRan then counts the tick.
int64_t TRecordings::Milliseconds() const { return slices * RunInterval; }

bool TRecordings::BeforeSlice()
{
    if (player) {
        // Tested first, so a finished replay neither feeds input nor moves the clock. The player
        // stays set until TickRan drops it and reports the end.
        if (player->Done())
            return false;
        player->Before();
        player->SliceRan();
    }
    if (recorder) {
        recorder->Sample();
        recorder->SliceRan();
    }
    ++slices;
    return true;
}

std::optional<RecordingOutcome> TRecordings::TickRan(bool hooked, const QImage& lcd)
{
    // Without a hook the slices of a tick are not counted one by one; the GIF's clock needs no
    // more than the ticks.
    if (!hooked)
        ++slices;
    // A refused frame ends the recording with StopLcd's outcome. A replay that ends in the same
    // tick keeps its player and is reported by the next call.
    if (gif.Active() && !gif.AddFrame(lcd, Milliseconds()))
        return StopLcd();
    if (player && player->Done()) {
        player.reset();
        return RecordingOutcome{QStringLiteral("Replay finished"), {}};
    }
    return std::nullopt;
}

RecordingOutcome TRecordings::StartLcd(const QString& file, const QImage& lcd)
{
    gif.Start(file);
    gif.AddFrame(lcd, Milliseconds());
    return {QStringLiteral("Recording the LCD to ") + NameOf(file), {}};
}

RecordingOutcome TRecordings::StopLcd()
{
    if (!gif.Active())
        return {};
    // Read before Finish, so the message does not depend on what Finish leaves in gif.
    const int frames = gif.FrameCount();
    const QString file = gif.File();
    if (const QString warning = gif.Finish(Milliseconds()); !warning.isEmpty())
        return {QStringLiteral("Saving the recording failed"), warning};
    return {QStringLiteral("LCD recorded: %1 (%2 frames)").arg(NameOf(file)).arg(frames), {}};
}

RecordingOutcome TRecordings::StartInput(const QString& file)
{
    player.reset();
    // Saved before the recorder is made: on failure recordFile and an earlier recorder stay as
    // they were, though a replay has already been dropped.
    if (const QString warning = SaveStateToFile(QString::fromStdString(StartStateFile(file.toStdString())));
        !warning.isEmpty())
        return {QStringLiteral("Recording the input failed"), warning};
    recordFile = file;
    recorder.emplace();
    recorder->Start();
    return {QStringLiteral("Recording the input to ") + NameOf(file), {}};
}

RecordingOutcome TRecordings::StopInput()
{
    if (!recorder)
        return {};
    const InputRecord record = recorder->Finish();
    // Dropped before the file is written, so the recording is over even when saving fails.
    recorder.reset();
    if (const std::string error = SaveFile(QFile::encodeName(recordFile).toStdString(), InputRecordText(record));
        !error.empty())
        return {QStringLiteral("Saving the recording failed"), QStringLiteral("Failed to save the file ") +
                                                                   NameOf(recordFile) + QStringLiteral(": ") +
                                                                   QString::fromStdString(error)};
    return {QStringLiteral("Input recorded: ") + NameOf(recordFile), {}};
}

RecordingOutcome TRecordings::ReadReplay(const QString& file, InputRecord& record)
{
    if (const std::string error = ReadInputRecordFile(QFile::encodeName(file).toStdString(), record); !error.empty())
        return {QStringLiteral("Replaying failed"), QStringLiteral("Failed to load the file ") + NameOf(file) +
                                                        QStringLiteral(": ") + QString::fromStdString(error)};
    return {};
}

RecordingOutcome TRecordings::Replay(InputRecord record, const QString& file)
{
    // Takes the place of a replay still under way; the slice count runs on and is not reset.
    player.emplace(std::move(record));
    return {QStringLiteral("Replaying ") + NameOf(file), {}};
}
