// The functions the page's script calls, and the one it provides (the local clock). Bytes pass
// through one transfer buffer in the module's memory: the script asks for it with the size it
// needs, fills or reads it, then calls the function that uses it.
#include "web/LcdText.h"
#include "web/PageDevice.h"
#include "web/PageKeys.h"
#include "core/Def.h"
#include "host/Clock.h"
#include "keypad/KeyAreas.h"
#include "keypad/KeyLegends.h"
#include "state/MachineState.h"

#include <cstdint>
#include <string>
#include <vector>

#define PV27_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

PageDevice& Device()
{
    static PageDevice device;
    return device;
}

std::vector<uint8_t>& Transfer()
{
    static std::vector<uint8_t> buffer;
    return buffer;
}

// Text handed to the page: NUL-terminated UTF-8, valid until the next call that returns text.
const char* Text(std::string text)
{
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

// Our firmware's font, for a firmware that publishes none.
std::vector<uint8_t>& OurFont()
{
    static std::vector<uint8_t> font;
    return font;
}

} // namespace

// The page's clock: performance.now(), in milliseconds.
extern "C" __attribute__((import_module("env"), import_name("pv27_now"))) double PageNow();

// The page's local date and time: year, month, day, hour, minute, second, millisecond and the day
// of the week (1 = Sunday), written as eight 32-bit numbers at reading.
extern "C" __attribute__((import_module("env"), import_name("pv27_clock"))) void PageClock(int32_t* reading);

ClockReading ReadClock()
{
    int32_t r[8] = {};
    PageClock(r);
    return {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]};
}

PV27_EXPORT(pv27_buffer)
uint8_t* Pv27Buffer(uint32_t size)
{
    Transfer().resize(size);
    return Transfer().data();
}

// The transfer buffer holds the picture's width x height RGBA pixels (0 x 0: it could not be loaded).
PV27_EXPORT(pv27_set_face)
void Pv27SetFace(int32_t width, int32_t height)
{
    const bool whole = width > 0 && height > 0 && Transfer().size() == size_t(width) * size_t(height) * 4;
    Device().Display.SetFace(whole ? Transfer().data() : nullptr, width, height);
}

PV27_EXPORT(pv27_set_glyphs)
void Pv27SetGlyphs(int32_t width, int32_t height)
{
    const bool whole = width > 0 && height > 0 && Transfer().size() == size_t(width) * size_t(height) * 4;
    Device().Display.SetGlyphSheet(whole ? Transfer().data() : nullptr, width, height);
}

// The transfer buffer holds rom.bin's romSize bytes, then ram.bin's (the rest).
PV27_EXPORT(pv27_start)
void Pv27Start(uint32_t romSize, double now)
{
    const std::vector<uint8_t>& bytes = Transfer();
    if (romSize > bytes.size())
        romSize = uint32_t(bytes.size());
    Device().Start({bytes.data(), romSize}, {bytes.data() + romSize, bytes.size() - romSize}, now);
}

PV27_EXPORT(pv27_stop)
void Pv27Stop() { Device().Stop(); }
PV27_EXPORT(pv27_running)
int32_t Pv27Running() { return Device().Running(); }
PV27_EXPORT(pv27_ram)
const uint8_t* Pv27Ram() { return Device().RamImage().data(); }
PV27_EXPORT(pv27_ram_size)
uint32_t Pv27RamSize() { return uint32_t(Device().RamImage().size()); }
PV27_EXPORT(pv27_frame)
uint32_t Pv27Frame(double now) { return Device().Frame(now); }
PV27_EXPORT(pv27_resume)
void Pv27Resume(double now) { Device().Resume(now); }

PV27_EXPORT(pv27_lcd)
const uint8_t* Pv27Lcd() { return Device().Display.LcdRgba(); }
PV27_EXPORT(pv27_watch)
const uint8_t* Pv27Watch() { return Device().Display.WatchRgba(); }

// Places on the face: LCD x, y, width, height, then the watch's.
PV27_EXPORT(pv27_places)
const int32_t* Pv27Places()
{
    static constexpr PagePlace places[2] = {PageDisplay::LcdPlace, PageDisplay::WatchPlace};
    return &places[0].X;
}

PV27_EXPORT(pv27_mouse_down)
void Pv27MouseDown(int32_t x, int32_t y) { Device().MouseDown(x, y); }
PV27_EXPORT(pv27_mouse_move)
void Pv27MouseMove(int32_t x, int32_t y) { Device().MouseMove(x, y); }
PV27_EXPORT(pv27_mouse_up)
int32_t Pv27MouseUp(int32_t x, int32_t y) { return Device().MouseUp(x, y); }
PV27_EXPORT(pv27_deactivate)
void Pv27Deactivate() { Device().Deactivate(); }

PV27_EXPORT(pv27_key_down)
int32_t Pv27KeyDown(uint32_t keyCode, uint32_t character, uint32_t place, int32_t ctrl, int32_t alt, int32_t repeat)
{
    if (!Device().Running())
        return 0;
    const bool taken = PageKeys::KeyDown({uint16_t(keyCode), character, place, ctrl != 0, alt != 0, repeat != 0},
                                         Device().LatinLetters);
    if (taken && repeat == 0)
        Device().RunSliceNow();
    return taken;
}

PV27_EXPORT(pv27_set_latin_letters)
void Pv27SetLatinLetters(int32_t on) { Device().LatinLetters = on != 0; }

PV27_EXPORT(pv27_key_up)
void Pv27KeyUp() { PageKeys::KeyUp(); }

// The run speed (a multiple of the normal one, 0 for unlimited) and the pause.
PV27_EXPORT(pv27_set_speed)
void Pv27SetSpeed(int32_t speed)
{
    Device().Speed = speed < 0 ? 1 : speed;
    Device().Clock = PageNow;
}
PV27_EXPORT(pv27_set_paused)
void Pv27SetPaused(int32_t on) { Device().Paused = on != 0; }

// The rectangle of face key 1..77 (x, y, width, height in face pixels).
PV27_EXPORT(pv27_key_rect)
const int32_t* Pv27KeyRect(int32_t key)
{
    static KeyRectangle rect;
    rect = KeyRectangleOf(key);
    return &rect.X;
}

// The face keys as the window names them: a line for each of keys 1..77, with its legend, its
// second character, what it does and its PC key, separated by tabs.
PV27_EXPORT(pv27_key_names)
const char* Pv27KeyNames()
{
    std::string text;
    for (int32_t key = 1; key <= FaceKeyCount; ++key) {
        const KeyLegends::KeyLegend& k = KeyLegends::Legends[key - 1];
        text += std::string(k.Legend) + '\t' + k.Second + '\t' + k.Does + '\t' + k.PcKey + '\n';
    }
    return Text(std::move(text));
}

// The transfer buffer holds our firmware's rom.bin, whose font reads the LCD of a firmware that
// publishes none.
PV27_EXPORT(pv27_set_our_font)
void Pv27SetOurFont()
{
    const std::span<const uint8_t> font = LcdText::PublishedFont(Transfer());
    OurFont().assign(font.begin(), font.end());
}

// The LCD's characters as text (UTF-8), through the firmware's font or ours.
PV27_EXPORT(pv27_lcd_text)
const char* Pv27LcdText()
{
    std::span<const uint8_t> font = LcdText::PublishedFont({Memory, RomEnd});
    if (font.empty())
        font = OurFont();
    return Text(LcdText::Read({DisplayRam, DisplayRamSize}, font));
}

// The running machine's save state into the transfer buffer; returns its size.
PV27_EXPORT(pv27_save_state)
uint32_t Pv27SaveState()
{
    Transfer() = SaveMachineState();
    return uint32_t(Transfer().size());
}

// The transfer buffer's save state checked (load 0) or put into the machine (load 1; with 2 also
// when it was made with another ROM image). Returns the StateProblem; pv27_message says why.
PV27_EXPORT(pv27_load_state)
int32_t Pv27LoadState(int32_t load)
{
    StateCheck check = CheckMachineState(Transfer());
    if (load && (check.Ok() || (check.Problem == StateProblem::OtherRom && load == 2))) {
        check = Device().LoadState(Transfer(), load == 2);
        PageKeys::KeyUp();
    }
    return int32_t(check.Problem);
}

// Why the last state was refused, or "" (pv27_load_state returned 0).
PV27_EXPORT(pv27_state_message)
const char* Pv27StateMessage() { return Text(CheckMachineState(Transfer()).Message); }
