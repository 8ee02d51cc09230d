// The main window on the demo firmware for the golden pictures: the machine runs on ticks the test
// gives and the watch on a clock it fixes, so that every picture is the same on every run.
#pragma once

#include "GoldenImage.h"
#include "WorkFolder.h"

#include "firmware/FirmwareLcd.h"
#include "frontpanel/StillWindow.h"
#include "host/Clock.h"

#include <memory>

class GoldenWindow : public WorkFolder {
protected:
    void SetUp() override
    {
        WorkFolder::SetUp();
        CopyBuiltFiles({"rom.bin", "rom.sym", "face.bmp", "digits.bmp"});
        // Saturday, 14 March 2026, 09:41:27.
        SetClockSource([] { return ClockReading{2026, 3, 14, 9, 41, 27, 0, 7}; });
        // A screen large enough for every zoom, whatever the test platform's own.
        form = std::make_unique<TMainForm>([] { return QList<QRect>{QRect(0, 0, 3840, 2160)}; });
        ShowStill(*form);
        ASSERT_TRUE(Warnings.isEmpty()) << Warnings.join("; ").toStdString();
        Run(GreetingSlices);
        ASSERT_EQ(firmware::Text(), "PV-27 CALC  ");
    }

    void TearDown() override
    {
        form->close();
        form.reset();
        SetClockSource({});
        WorkFolder::TearDown();
    }

    // Ticks of the run timer, then the LCD's and the watch's refresh, as their timers would.
    void Run(int slices)
    {
        for (int i = 0; i < slices; ++i)
            form->OnRunTimer();
        for (int i = 0; i < 4; ++i)
            form->OnRefreshTimer();
        form->OnWatchTimer();
    }

    template <typename K>
    void Press(K key)
    {
        HoldKey(*form, key, [this](int slices) { Run(slices); });
    }

    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Press(*c);
    }

    QImage Window() { return form->Screenshot(0); }
    QImage LcdAt2x() { return form->Screenshot(2); }

    std::unique_ptr<TMainForm> form;
};
