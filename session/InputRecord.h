// A recording of the device's input, to replay a session exactly: what the device sees of the keys
// (the key held with the mouse, the key held on the PC keyboard, the firmware's shift byte and a
// HALT request) each time it changed, stamped with the number of run slices since the recording
// began. The machine is saved beside the recording when it begins ("FILE.pv27state"); played
// back from that state, slice by slice, the same input brings the machine to the same state.
// Standard library only.
//
// The file is text: the line "pv27-input 1", then one line per change,
//   "SLICE KEY1 KEY2 SHIFTBYTE HALT" (decimal), then "end SLICE" for the slice the recording stopped at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InputFrame {
    int64_t Slice = 0;
    int32_t Key1 = 0, Key2 = 0;
    uint8_t ShiftByte = 0;
    bool Halt = false;
    bool operator==(const InputFrame&) const = default;
};

struct InputRecord {
    std::vector<InputFrame> Frames; // in the order of their slices
    int64_t EndSlice = 0;
};

// The device's input as it is now, at slice.
InputFrame CurrentInput(int64_t slice);
// Makes frame the device's input.
void ApplyInput(const InputFrame& frame);

// Recording: Sample before every slice adds a frame when the input changed since the last one.
class TInputRecorder {
public:
    void Start();
    void Sample(); // before each slice
    void SliceRan() { ++slice; }
    InputRecord Finish();
    int64_t Slice() const { return slice; }

private:
    InputRecord record;
    int64_t slice = 0;
};

// Replaying: Before applies the frames of the coming slice; Done once the end slice is reached.
class TInputPlayer {
public:
    explicit TInputPlayer(InputRecord record = {}) : record(std::move(record)) {}
    void Before(); // before each slice
    void SliceRan() { ++slice; }
    bool Done() const { return slice >= record.EndSlice; }
    int64_t Slice() const { return slice; }
    const InputRecord& Record() const { return record; }

private:
    InputRecord record;
    size_t next = 0;
    int64_t slice = 0;
};

std::string InputRecordText(const InputRecord& record);
// Empty on success, else what is wrong with text (its line number included).
std::string ParseInputRecord(const std::string& text, InputRecord& record);
// Reads and parses the recording in file (at most MaxInputRecordSize bytes); empty on success.
constexpr size_t MaxInputRecordSize = 64 * 1024 * 1024;
std::string ReadInputRecordFile(const std::string& file, InputRecord& record);
// The starting state saved beside a recording.
inline std::string StartStateFile(const std::string& recordFile) { return recordFile + ".pv27state"; }
