// The device window's own work: a quick save and load of the largest machine (48 KiB of RAM, the
// file synced to the disk as every save is), the state's bytes alone, opening the context menu, and
// painting the whole face at 100 and 300 %. Runs offscreen (make bench sets QT_QPA_PLATFORM).
#include "core/Def.h"
#include "frontpanel/Main.h"
#include "frontpanel/MainMenu.h"
#include "host/Warning.h"
#include "state/MachineState.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "pv27-bench";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: the benchmarks' windows come and go under it.
    static QApplication* application = [] {
        // The headless platform says on every popup what it cannot do; that is no news here.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
        return new QApplication(argc, argv);
    }();
    (void)application;
}

// A shown window with a RAM of 48 KiB, in a folder of its own that goes away with it. A missing
// face.bmp or digits.bmp only warns, and the warnings are dropped: the pictures' content costs
// the same to paint.
class BenchWindow {
public:
    BenchWindow()
    {
        EnsureApplication();
        SetWarningFunction([](const QString&) {});
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        WriteFile("pv27.ini", "[Settings]\nRamSize=49152\n");
        QByteArray rom(0x2000, 0);
        for (int i = 0; i < rom.size(); ++i)
            rom[i] = char(i * 7);
        rom[0] = 0x00, rom[1] = 0x02, rom[2] = char(0xE0), rom[3] = 0; // start at 0x0200
        rom[0x200] = char(0xFE), rom[0x201] = 0x01;                    // br .
        WriteFile("rom.bin", rom);
        Form = std::make_unique<TMainForm>();
        Form->show();
        // Painting starts once the platform has shown the window.
        while (!Form->windowHandle() || !Form->windowHandle()->isExposed())
            QApplication::processEvents();
        Form->RunTimer.SetEnabled(false);
        Form->RefreshTimer.stop();
        Form->CursorTimer.stop();
        Form->WatchTimer.stop();
        for (int i = 0; i < RamSize; ++i)
            Memory[RomEnd + i] = uint8_t(i * 13 + (i >> 8));
    }
    ~BenchWindow()
    {
        Form.reset(); // without the close sequence: nothing is written
        QDir::setCurrent(previous);
        SetWarningFunction({});
    }

    std::unique_ptr<TMainForm> Form;

private:
    static void WriteFile(const char* name, const QByteArray& bytes)
    {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QTemporaryDir folder;
    QString previous;
};

// F2 then F4: the window's quick save and quick load, each file synced before the save returns.
void QuickSaveAndLoad48K(benchmark::State& state)
{
    BenchWindow window;
    if (RamSize != MaxRamSize) {
        state.SkipWithError("the RAM is not 48 KiB");
        return;
    }
    for (auto _ : state) {
        window.Form->QuickSave();
        if (!window.Form->LoadStateFrom(TMainForm::QuickSaveFile())) {
            state.SkipWithError("the quick save did not load");
            break;
        }
    }
}
BENCHMARK(QuickSaveAndLoad48K)->Unit(benchmark::kMillisecond);

// The state's bytes alone: taken from the machine, checked and put back.
void StateBytes48K(benchmark::State& state)
{
    BenchWindow window;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = SaveMachineState();
        if (!LoadMachineState(bytes, false).Ok()) {
            state.SkipWithError("the state did not load");
            break;
        }
    }
}
BENCHMARK(StateBytes48K)->Unit(benchmark::kMicrosecond);

// From the right button to the menu on the screen: its checks brought up to date, shown and painted.
void MenuOpen(benchmark::State& state)
{
    BenchWindow window;
    QMenu& menu = window.Form->Menu().Menu;
    for (auto _ : state) {
        window.Form->OpenMenu(window.Form->mapToGlobal(QPoint(100, 100)));
        QApplication::processEvents();
        state.PauseTiming();
        menu.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(MenuOpen)->Unit(benchmark::kMillisecond);

// The whole window painted at the given zoom, as after an uncovering; the refresh's idle step
// draws nothing at any zoom (tested), so this is the most a paint of the face costs.
void FullPaint(benchmark::State& state)
{
    BenchWindow window;
    window.Form->SetZoom(int32_t(state.range(0)));
    for (auto _ : state)
        window.Form->repaint();
}
BENCHMARK(FullPaint)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
