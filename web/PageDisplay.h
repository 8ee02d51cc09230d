// What the page shows of the device besides its face: the LCD and the watch display, kept as RGBA
// pictures that the page's script copies onto the face in its canvas. The drawing itself is the
// front panel's own (Lcd, Watch), so the page shows exactly what the window shows.
#pragma once

#include "frontpanel/Lcd.h"
#include "frontpanel/Pictures.h"
#include "frontpanel/Watch.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the page puts the two pictures on the face, in face pixels.
struct PagePlace {
    int32_t X, Y, Width, Height;
};

class PageDisplay {
public:
    PageDisplay();

    // The pictures, decoded by the browser from face.png and digits.png: width x height pixels of
    // 4 bytes (red, green, blue, alpha). A picture that could not be loaded is given as 0 x 0 and
    // then stays blank (white), as in the window.
    void SetFace(const uint8_t* rgba, int width, int height);
    void SetGlyphSheet(const uint8_t* rgba, int width, int height);

    // The show sequence's pictures: the indicator strip, the watch and the LCD background taken
    // from the face, the LCD blank (DisplayRam 0..95 cleared) and every element to be drawn anew.
    // A new start is a new program start: the digits' and the watch's caches start over too.
    void Show();
    // The device is off: the LCD shows no dot and the watch the face's own picture.
    void Blank();

    // The refresh timer's work; true when the LCD picture changed.
    bool RefreshLcd();
    void CursorStep();
    // The watch timer's work for watchMode at the moment now; true when the watch picture changed.
    bool UpdateWatch(int32_t watchMode, const ClockReading& now);

    // The pictures for the page, as RGBA bytes, current after the calls above.
    const uint8_t* LcdRgba() const { return lcdRgba.data(); }
    const uint8_t* WatchRgba() const { return watchRgba.data(); }
    static constexpr PagePlace LcdPlace{LcdX, LcdY, LcdWidth, LcdHeight};
    static constexpr PagePlace WatchPlace{WatchX, WatchY, WatchWidth, WatchHeight};

private:
    void CopyLcd();
    void CopyWatch();

    QImage face;
    FacePictures pictures;
    std::optional<Lcd> lcd;
    std::optional<Watch> watch;
    std::vector<uint8_t> lcdRgba, watchRgba;
};
