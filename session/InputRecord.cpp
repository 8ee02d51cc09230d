/*
 * Samples the keys, the shift byte and the HALT request from the machine's globals and writes them
 * back on replay, with a text form in between. A recorder needs Start first, then Sample before
 * and SliceRan after each slice, and Finish at the end; a player takes Before and SliceRan in the
 * same places, so both count slices alike.
 */
#include "InputRecord.h"

#include "core/Def.h"
#include "fileio/ReadFile.h"
#include "keypad/Keys.h"

#include <cstring>
#include <sstream>

InputFrame CurrentInput(int64_t slice)
{
    InputFrame frame;
    frame.Slice = slice;
    frame.Key1 = KeyIndex1;
    frame.Key2 = KeyIndex2;
    frame.ShiftByte = Memory[ShiftByteAddress];
    frame.Halt = HaltRequest;
    return frame;
}

void ApplyInput(const InputFrame& frame)
{
    KeyIndex1 = frame.Key1;
    KeyIndex2 = frame.Key2;
    Memory[ShiftByteAddress] = frame.ShiftByte;
    HaltRequest = frame.Halt;
}

void TInputRecorder::Start()
{
    record = {};
    slice = 0;
    // This frame gives replay its input at slice 0 and Sample a last frame to compare with; back()
    // on an empty list would be undefined.
    record.Frames.push_back(CurrentInput(0));
}

void TInputRecorder::Sample()
{
    InputFrame now = CurrentInput(slice);
    InputFrame last = record.Frames.back();
    // With the stamps made equal, == compares the input alone; otherwise every later slice would
    // add a frame.
    last.Slice = slice;
    // The firmware's own writes to the shift byte and the HALT request give frames too; replayed,
    // they write what the firmware has just written anyway.
    if (!(now == last))
        record.Frames.push_back(now);
}

InputRecord TInputRecorder::Finish()
{
    record.EndSlice = slice;
    return record;
}

void TInputPlayer::Before()
{
    // With frames at 0 and 40, slices 1 to 39 apply nothing, so what the firmware writes meanwhile
    // stands. Of frames sharing a slice the last one wins.
    for (; next < record.Frames.size() && record.Frames[next].Slice <= slice; ++next)
        ApplyInput(record.Frames[next]);
}

std::string InputRecordText(const InputRecord& record)
{
    std::ostringstream out;
    out << "pv27-input 1\n";
    for (const InputFrame& f : record.Frames)
        out << f.Slice << ' ' << f.Key1 << ' ' << f.Key2 << ' ' << int(f.ShiftByte) << ' ' << int(f.Halt) << '\n';
    out << "end " << record.EndSlice << '\n';
    return out.str();
}

std::string ParseInputRecord(const std::string& text, InputRecord& record)
{
    record = {};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            if (line != "pv27-input 1")
                return "not a recording of this emulator's input";
            continue;
        }
        if (line.empty())
            continue;
        if (ended)
            return where + "text after the end";
        std::istringstream fields(line);
        if (line.rfind("end ", 0) == 0) {
            std::string word;
            fields >> word >> record.EndSlice;
            // The end may equal the last frame's slice: after a frame at 40, "end 40" passes and
            // "end 39" is refused.
            if (!fields || record.EndSlice < 0 || (!record.Frames.empty() && record.EndSlice < record.Frames.back().Slice))
                return where + "a bad end";
            ended = true;
            continue;
        }
        InputFrame f;
        // Read as int because >> into a uint8_t would take one character, the 6 of 65.
        int shift = 0, halt = 0;
        fields >> f.Slice >> f.Key1 >> f.Key2 >> shift >> halt;
        std::string rest;
        if (!fields || (fields >> rest) || f.Slice < 0 || f.Key1 < 0 || f.Key1 > 255 || f.Key2 < 0 || f.Key2 > 255 ||
            shift < 0 || shift > 255 || (halt != 0 && halt != 1) ||
            (!record.Frames.empty() && f.Slice < record.Frames.back().Slice))
            return where + "expected SLICE KEY1 KEY2 SHIFTBYTE HALT in order";
        f.ShiftByte = uint8_t(shift);
        f.Halt = halt == 1;
        record.Frames.push_back(f);
    }
    // Only empty text gets here with no line counted.
    if (number == 0)
        return "not a recording of this emulator's input";
    if (!ended)
        return "the recording has no end line";
    return {};
}

std::string ReadInputRecordFile(const std::string& file, InputRecord& record)
{
    // A FIFO or a device is refused before a byte is read: the window never waits on it.
    const ReadResult read = ReadRegularFile(file, MaxInputRecordSize + 1);
    if (read.Status != ReadStatus::Read)
        return read.Reason;
    // The read asks for one byte over the limit, so a file of exactly the limit passes and a
    // longer one shows.
    if (read.Bytes.size() > MaxInputRecordSize)
        return "the file is too large for a recording";
    return ParseInputRecord(std::string(read.Bytes.begin(), read.Bytes.end()), record);
}
