// A single step by key (F7) as the debug window does it with the key held down: one step, the
// listing following PC, and every pane painted again, in the window offscreen. Auto-repeat sends
// some 30 keys a second, so a step must take well under 33 ms to keep up.
#include "LoopWords.h"
#include "debugwindow/DebugForm.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void StepKeyWithRepaint(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pv27-bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    ClearMachine();
    LoopBench::LoadLoop();
    const QTemporaryDir folder; // no settings, no symbols
    TDebugForm form(folder.filePath(QStringLiteral("pv27.ini")));
    form.ShowWindow();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Run.StepKey();
        form.repaint(); // what the next turn of the event loop paints
    }
    form.hide();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepKeyWithRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
