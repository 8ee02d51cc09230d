/*
 * Turns the machine into one block of bytes and back. VisitMachine passes the machine's fields to
 * a visitor: SaveField writes them, CheckField reads them without touching the machine, and
 * LoadField applies them. Parse checks the frame and the fields, Compare holds the result against
 * the running machine, and only then does LoadMachineState go through the same payload again and
 * change something. The three visitors must consume the same bytes for a field, or the fields
 * after it shift.
 */
#include "MachineState.h"

#include "Crc32.h"
#include "core/Def.h"
#include "core/MachineFields.h"

#include <cstring>
#include <type_traits>

namespace {

// Little-endian writing and reading of the layout's fields.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : Out(out) {}
    void U32(uint32_t v) { Unsigned(v, 4); }
    void Bytes(const uint8_t* p, size_t n) { Out.insert(Out.end(), p, p + n); }
    void Unsigned(uint64_t v, int n)
    {
        // The lowest byte goes first: 0x1234 with n = 2 is written as 34 12.
        for (int i = 0; i < n; ++i)
            Out.push_back(uint8_t(v >> (8 * i)));
    }

private:
    std::vector<uint8_t>& Out;
};

// Keeps no end pointer, so the caller must know that the bytes are there; Parse compares the
// payload's length with StateFixedPayloadSize before it creates one.
class Reader {
public:
    explicit Reader(const uint8_t* p) : P(p) {}
    uint32_t U32() { return uint32_t(Unsigned(4)); }
    const uint8_t* Take(size_t n)
    {
        const uint8_t* p = P;
        P += n;
        return p;
    }
    uint64_t Unsigned(int n)
    {
        uint64_t v = 0;
        // Each byte is widened before its shift, because an int could not hold the upper half of
        // an 8-byte number.
        for (int i = 0; i < n; ++i)
            v |= uint64_t(P[i]) << (8 * i);
        P += n;
        return v;
    }

private:
    const uint8_t* P;
};

StateCheck Refuse(StateProblem problem, std::string message) { return {problem, std::move(message)}; }

// The top byte is made unsigned before its shift, since a value from 0x80 up would reach the sign
// bit of an int.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// The width of a number in the layout; a flag takes one byte.
template <class T>
constexpr int WidthOf()
{
    // The language leaves sizeof(bool) to the platform, so the layout fixes it at 1.
    return std::is_same_v<T, bool> ? 1 : int(sizeof(T));
}

// Writes the machine's fields as the state holds them.
struct SaveField {
    Writer& W;
    template <class T>
    void operator()(const Field<T>& f) const
    {
        // A negative number widens with its sign and Unsigned keeps the low bytes: an int32_t of
        // -1 is written as FF FF FF FF, which the readers' cast to T makes -1 again.
        if (f.saved != Saved::No)
            W.Unsigned(uint64_t(f.value), WidthOf<T>());
    }
    void operator()(const ByteField& f) const
    {
        if (f.saved == Saved::AsChecksum)
            W.U32(Crc32(f.bytes, f.size));
        else if (f.saved != Saved::No)
            W.Bytes(f.bytes, f.size);
    }
};

// What a state's payload holds beyond the fields it loads: the values it is compared by, and the
// first field out of range.
struct Shape {
    uint16_t RamSize = 0;
    uint32_t RomCrc = 0;
    const char* Invalid = nullptr;
};

// Reads a state's fields without changing the machine: checks each against the values it may take
// and keeps what the state is compared by. The RAM is left to Parse, which knows the payload's length.
struct CheckField {
    Reader& R;
    Shape& S;
    template <class T>
    void operator()(const Field<T>& f) const
    {
        if (f.saved == Saved::No)
            return;
        // The raw number is kept beside v because the conversion to bool would turn a damaged 2
        // into true and hide it.
        const uint64_t raw = R.Unsigned(WidthOf<T>());
        const T v = T(raw);
        if constexpr (std::is_same_v<T, bool>) {
            if (raw > 1 && !S.Invalid)
                S.Invalid = "a latch is neither set nor clear.";
        } else if (f.valid && !f.valid(v) && !S.Invalid) {
            S.Invalid = f.invalid;
        }
        if (f.saved == Saved::Compared)
            S.RamSize = uint16_t(v); // the one compared number
    }
    void operator()(const ByteField& f) const
    {
        // The reader does not step over the RAM. That works because the RAM ends the payload; a
        // field visited after it would be read from the RAM's bytes.
        if (f.saved == Saved::AsChecksum)
            S.RomCrc = R.U32();
        else if (f.saved == Saved::Yes && !f.isRam)
            R.Take(f.size);
    }
};

// Puts a checked state's fields into the machine; the compared ones stay as they are.
struct LoadField {
    Reader& R;
    template <class T>
    void operator()(const Field<T>& f) const
    {
        if (f.saved == Saved::No)
            return;
        // A compared field is read as well, although it is not stored, because the reader has to
        // move past it.
        const T v = T(R.Unsigned(WidthOf<T>()));
        if (f.saved == Saved::Yes)
            f.value = v;
    }
    void operator()(const ByteField& f) const
    {
        if (f.saved == Saved::AsChecksum)
            R.U32();
        else if (f.saved == Saved::Yes)
            std::memcpy(f.bytes, R.Take(f.size), f.size);
    }
};

// Checks the header and the payload's frame, then every field; on success shape holds what the
// state is compared by.
StateCheck Parse(const std::vector<uint8_t>& bytes, Shape& shape)
{
    // The magic is at 0, the version at 8, the length at 12, the checksum at 16 and the payload
    // from 20. A file of under 8 bytes is therefore no state at all, while 8 to 19 bytes with the
    // right magic are a state cut short.
    if (bytes.size() < sizeof StateMagic || std::memcmp(bytes.data(), StateMagic, sizeof StateMagic) != 0)
        return Refuse(StateProblem::NotAState, "The file is not a save state of this emulator.");
    if (bytes.size() < StateHeaderSize)
        return Refuse(StateProblem::Truncated, "The save state is cut short: its header is incomplete.");
    const uint32_t version = ReadU32(bytes.data() + 8);
    // Tested before the length and the checksum, so that a newer format is reported as such and
    // not as damage.
    if (version > StateFormatVersion)
        return Refuse(StateProblem::NewerVersion, "The save state was written by a newer version of the emulator "
                                                  "(format " +
                                                      std::to_string(version) + "; this one reads up to " +
                                                      std::to_string(StateFormatVersion) + ").");
    if (version == 0)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its format version is 0.");
    const uint32_t length = ReadU32(bytes.data() + 12);
    // The subtraction cannot wrap, as the header is known to be complete here.
    if (bytes.size() - StateHeaderSize < length)
        return Refuse(StateProblem::Truncated, "The save state is cut short: " +
                                                   std::to_string(bytes.size() - StateHeaderSize) + " of its " +
                                                   std::to_string(length) + " bytes are there.");
    if (bytes.size() - StateHeaderSize > length)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: it has bytes after its end.");
    if (Crc32(bytes.data() + StateHeaderSize, length) != ReadU32(bytes.data() + 16))
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its checksum does not match its content.");
    // A matching checksum does not prove that the payload is long enough for the fixed fields,
    // which CheckField reads without a test.
    if (length < StateFixedPayloadSize)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: it is too short to hold a machine.");

    Reader r(bytes.data() + StateHeaderSize);
    VisitMachine(CheckField{r, shape});
    if (shape.Invalid)
        return Refuse(StateProblem::Corrupt, std::string("The save state is damaged: ") + shape.Invalid);
    // With a RamSize of 2048 the length must be 210 + 2048 = 2258.
    if (length != StateFixedPayloadSize + shape.RamSize)
        return Refuse(StateProblem::Corrupt, "The save state is damaged: its RAM size does not fit its length.");
    return {};
}

StateCheck Compare(const Shape& shape)
{
    // The RAM size goes first: a state that differs in both is reported as OtherRamSize, which
    // allowOtherRom does not let through.
    if (shape.RamSize != RamSize)
        return Refuse(StateProblem::OtherRamSize, "The save state was made with RamSize " +
                                                      std::to_string(shape.RamSize) + "; this emulator runs with " +
                                                      std::to_string(RamSize) + " (pv27.ini).");
    if (shape.RomCrc != RomChecksum())
        return Refuse(StateProblem::OtherRom, "The save state was made with another ROM image (rom.bin).");
    return {};
}

} // namespace

uint32_t RomChecksum() { return Crc32(Memory, RomEnd); }

std::vector<uint8_t> SaveMachineState()
{
    std::vector<uint8_t> out;
    out.reserve(StateHeaderSize + StateFixedPayloadSize + RamSize);
    Writer w(out);
    w.Bytes(reinterpret_cast<const uint8_t*>(StateMagic), sizeof StateMagic);
    w.U32(StateFormatVersion);
    w.U32(0); // length and checksum, filled in below
    w.U32(0);
    VisitMachine(SaveField{w});

    // Both numbers are known only after the visit. The checksum covers the payload alone, so
    // filling in the header does not change it.
    const uint32_t length = uint32_t(out.size() - StateHeaderSize);
    const uint32_t crc = Crc32(out.data() + StateHeaderSize, length);
    for (int i = 0; i < 4; ++i) {
        out[12 + i] = uint8_t(length >> (8 * i));
        out[16 + i] = uint8_t(crc >> (8 * i));
    }
    return out;
}

StateCheck CheckMachineState(const std::vector<uint8_t>& bytes)
{
    Shape shape;
    StateCheck check = Parse(bytes, shape);
    // Compare needs a complete shape, which only a successful Parse leaves behind.
    return check.Ok() ? Compare(shape) : check;
}

StateCheck LoadMachineState(const std::vector<uint8_t>& bytes, bool allowOtherRom)
{
    Shape shape;
    StateCheck check = Parse(bytes, shape);
    if (check.Ok())
        check = Compare(shape);
    if (!check.Ok() && !(check.Problem == StateProblem::OtherRom && allowOtherRom))
        return check;

    // The machine changes only from here on, after the last refusal, so a refused state is never
    // half applied. A new Reader starts at the payload again.
    Reader r(bytes.data() + StateHeaderSize);
    VisitMachine(LoadField{r});
    return {};
}
