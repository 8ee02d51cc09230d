/*
 * Builds and serves the column with the call stack, the counters and the list of breakpoints and
 * watchpoints. The buttons pass the typed fields or the current row to Add, Change and Remove,
 * which alter the engine and finish in Report; that shows the outcome and calls Refresh to read
 * everything back from the engine. The vector rows is filled together with the list, so a row
 * number finds its PointRef. Selecting a row goes the other way and fills the fields from the
 * engine's entry.
 */
#include "DebugSidePanes.h"

#include "DebugEdits.h"
#include "debugger/Numbers.h"

namespace {

QString Word(uint16_t value) { return QString::fromStdString(WordToText(value, '0')); }

} // namespace

QStringList CallStackLines(DebugSession& engine)
{
    QStringList lines;
    const std::vector<CallFrame> frames = engine.CallStack();
    // The frames are walked from the back, so the last one in the engine's list becomes the top
    // line.
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        const StackFrame& f = frame->Frame;
        // A routine with a name reads "start (2010)", one without just "2010".
        const QString routine = frame->Name.empty() ? Word(f.Routine)
                                                    : QString::fromStdString(frame->Name) + QStringLiteral(" (") +
                                                          Word(f.Routine) + QLatin1Char(')');
        switch (f.What) {
        case StackFrame::Kind::Call: lines << routine + QStringLiteral(" from ") + Word(f.CallSite); break;
        case StackFrame::Kind::Trap:
            lines << QStringLiteral("trap ") + Word(f.Vector) + QStringLiteral(" -> ") + routine +
                         QStringLiteral(" from ") + Word(f.CallSite);
            break;
        case StackFrame::Kind::HaltMode: lines << QStringLiteral("HALT mode from ") + Word(f.ReturnAddress); break;
        }
    }
    return lines;
}

QString CountersText(DebugSession& engine)
{
    const Moment counted = engine.Counters();
    return QStringLiteral("Instructions: %1   Time units: %2").arg(counted.Instructions).arg(counted.Units);
}

// Each control is created with a group as its parent, and the groups belong to the window, so Qt
// deletes them along with it. The connections capture this object while their context is the
// window, so this object must live as long as the controls can send signals.
TSidePanes::TSidePanes(QWidget* window, DebugSession& engine, const SymbolTable& symbols)
    : engine(engine), symbols(symbols)
{
    auto group = [window](const char* caption, const char* name) {
        auto* box = new TGroupBox(window);
        box->setTitle(QString::fromLatin1(caption));
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    auto named = [](auto* control, const char* name) {
        control->setObjectName(QString::fromLatin1(name));
        // Focus by click only keeps the Tab key from wandering into these controls.
        control->setFocusPolicy(Qt::ClickFocus);
        return control;
    };
    StackGroupBox = group(" Call stack ", "StackGroupBox");
    StackList = named(new QListWidget(StackGroupBox), "StackList");
    StackList->setFont(PaneFont());
    CountersGroupBox = group(" Counters ", "CountersGroupBox");
    CountersLabel = named(new QLabel(CountersGroupBox), "CountersLabel");
    ResetCountersButton = named(new QPushButton(QStringLiteral("Reset"), CountersGroupBox), "ResetCountersButton");
    // Replaces the policy set by named, so that pressing Reset leaves the keyboard focus where it
    // was.
    ResetCountersButton->setFocusPolicy(Qt::NoFocus);
    ResetCountersButton->setToolTip(QStringLiteral("Count instructions and time units from now on"));
    PointsGroupBox = group(" Breakpoints and watchpoints ", "PointsGroupBox");
    PointsList = named(new QListWidget(PointsGroupBox), "PointsList");
    PointsList->setFont(PaneFont());
    WhereEdit = named(new QLineEdit(PointsGroupBox), "WhereEdit");
    WhereEdit->setPlaceholderText(QStringLiteral("address, name, or 2000-200F:rw"));
    WhereEdit->setToolTip(QStringLiteral("A breakpoint: an address or a name of rom.sym.\n"
                                         "A watchpoint: ADDRESS[-END]:r, :w or :rw"));
    ConditionEdit = named(new QLineEdit(PointsGroupBox), "ConditionEdit");
    ConditionEdit->setPlaceholderText(QStringLiteral("condition, e.g. r0 == 5"));
    ConditionEdit->setToolTip(QStringLiteral("Comparisons of r0..r7, sp, pc, psw, [word], b[byte] and numbers\n"
                                             "with == != < <= > >=, joined by && and ||; empty: always"));
    CountRule = named(new QComboBox(PointsGroupBox), "CountRule");
    // The order of the items must match the values of HitCount::Rule, because Typed casts the
    // index to a rule and Select casts it back.
    CountRule->addItems({QStringLiteral("every hit"), QStringLiteral("on hit N"), QStringLiteral("every N hits")});
    CountN = named(new QSpinBox(PointsGroupBox), "CountN");
    // The minimum of 1 meets ApplyPointEntry's demand on the hit count.
    CountN->setRange(1, 999999);
    EnabledBox = named(new QCheckBox(QStringLiteral("on"), PointsGroupBox), "EnabledBox");
    EnabledBox->setChecked(true);
    AddButton = named(new QPushButton(QStringLiteral("Add"), PointsGroupBox), "AddButton");
    ChangeButton = named(new QPushButton(QStringLiteral("Change"), PointsGroupBox), "ChangeButton");
    RemoveButton = named(new QPushButton(QStringLiteral("Remove"), PointsGroupBox), "RemoveButton");
    PointError = named(new QLabel(PointsGroupBox), "PointError");
    PointError->setStyleSheet(QStringLiteral("color: #b00000"));
    // The two lists keep PaneFont even though their groups get the window's font, since a font set
    // on a child itself outranks an inherited one.
    for (QWidget* w : {static_cast<QWidget*>(StackGroupBox), static_cast<QWidget*>(CountersGroupBox),
                       static_cast<QWidget*>(PointsGroupBox), static_cast<QWidget*>(CountersLabel),
                       static_cast<QWidget*>(PointError)})
        w->setFont(window->font());

    QObject::connect(ResetCountersButton, &QPushButton::clicked, window, [this] {
        this->engine.ResetCounters();
        Refresh();
    });
    QObject::connect(AddButton, &QPushButton::clicked, window, [this] { Add(Typed()); });
    QObject::connect(ChangeButton, &QPushButton::clicked, window,
                     [this] { Change(PointsList->currentRow(), Typed()); });
    QObject::connect(RemoveButton, &QPushButton::clicked, window, [this] { Remove(PointsList->currentRow()); });
    QObject::connect(PointsList, &QListWidget::currentRowChanged, window, [this](int row) { Select(row); });
}

void TSidePanes::Layout(int left, int top, int topHeight, int bottomHeight)
{
    const int width = Width - 8;
    const int countersHeight = 49;
    // The stack takes what the counters and a gap of 7 leave. For topHeight 300 it is 300 - 49 - 7
    // = 244 high, the counters start at top + 251 and end at top + 300, and the points group
    // follows at top + 307.
    const int stackHeight = std::max(40, topHeight - countersHeight - 7);
    StackGroupBox->setGeometry(left, top, width, stackHeight);
    StackList->setGeometry(8, 16, width - 16, stackHeight - 24);
    CountersGroupBox->setGeometry(left, top + stackHeight + 7, width, countersHeight);
    CountersLabel->setGeometry(8, 16, width - 80, 25);
    ResetCountersButton->setGeometry(width - 65, 16, 57, 25);
    const int pointsTop = top + topHeight + 7;
    PointsGroupBox->setGeometry(left, pointsTop, width, bottomHeight);
    // The fields are placed from the bottom edge up: the button row starts 50 below this and is 23
    // high, which leaves 5 of the 78 as a margin. For bottomHeight 200 the fields start at 122 and
    // the list ends at 118.
    const int fieldsTop = bottomHeight - 78;
    PointsList->setGeometry(8, 16, width - 16, std::max(20, fieldsTop - 20));
    WhereEdit->setGeometry(8, fieldsTop, 110, 21);
    ConditionEdit->setGeometry(122, fieldsTop, width - 130, 21);
    CountRule->setGeometry(8, fieldsTop + 24, 100, 23);
    CountN->setGeometry(112, fieldsTop + 24, 70, 23);
    EnabledBox->setGeometry(190, fieldsTop + 24, 50, 23);
    AddButton->setGeometry(8, fieldsTop + 50, 60, 23);
    ChangeButton->setGeometry(72, fieldsTop + 50, 60, 23);
    RemoveButton->setGeometry(136, fieldsTop + 50, 60, 23);
    PointError->setGeometry(200, fieldsTop + 50, width - 208, 23);
}

void TSidePanes::Refresh()
{
    const QStringList stack = CallStackLines(engine);
    StackList->clear();
    StackList->addItems(stack.isEmpty() ? QStringList{QStringLiteral("(no routine called)")} : stack);
    CountersLabel->setText(CountersText(engine));
    // Read before the list is cleared, because clearing it also drops the current row.
    const int current = PointsList->currentRow();
    rows = PointRefs(engine);
    // Clearing the list and setting the row would otherwise emit currentRowChanged, and Select
    // would overwrite whatever the user is typing in the fields.
    const QSignalBlocker quiet(PointsList);
    PointsList->clear();
    for (const PointRef& ref : rows)
        PointsList->addItem(PointLine(engine, ref, symbols));
    // The selection is kept by row number, not by Id: after the second of three entries is
    // removed, the former third one is current. If the last row went, nothing is selected.
    if (current >= 0 && current < int(rows.size()))
        PointsList->setCurrentRow(current);
}

// Collects the fields as they stand, without checking them; ApplyPointEntry judges the texts and
// the count.
PointEntry TSidePanes::Typed() const
{
    PointEntry entry;
    entry.Where = WhereEdit->text();
    entry.Condition = ConditionEdit->text();
    entry.Count.When = HitCount::Rule(CountRule->currentIndex());
    entry.Count.N = CountN->value();
    entry.Enabled = EnabledBox->isChecked();
    return entry;
}

void TSidePanes::Select(int row)
{
    // The list reports row -1 when no entry is current; the fields then keep their texts.
    if (row < 0 || row >= int(rows.size()))
        return;
    const PointEntry entry = PointEntryOf(engine, rows[size_t(row)], symbols);
    WhereEdit->setText(entry.Where);
    ConditionEdit->setText(entry.Condition);
    CountRule->setCurrentIndex(int(entry.Count.When));
    // The count is limited while it still has 64 bits, so that a large one cannot wrap in the
    // cast: 2000000 shows as 999999.
    CountN->setValue(int(std::min<int64_t>(entry.Count.N, CountN->maximum())));
    EnabledBox->setChecked(entry.Enabled);
}

// An empty problem means success: it clears an earlier message and lets OnPointsChanged run, after
// the list has been rebuilt. A failed entry still refreshes the panes but notifies nobody.
QString TSidePanes::Report(const QString& problem)
{
    PointError->setText(problem);
    PointError->setToolTip(problem);
    Refresh();
    if (problem.isEmpty() && OnPointsChanged)
        OnPointsChanged();
    return problem;
}

QString TSidePanes::Add(const PointEntry& entry)
{
    PointRef ref;
    const QString problem = ApplyPointEntry(engine, entry, symbols, ref, false);
    return Report(problem);
}

QString TSidePanes::Change(int row, const PointEntry& entry)
{
    if (row < 0 || row >= int(rows.size()))
        return Report(QStringLiteral("Choose the entry to change in the list"));
    // A copy, because ApplyPointEntry sets ref to a new entry when the kind changes; rows itself
    // is rebuilt by the Refresh inside Report.
    PointRef ref = rows[size_t(row)];
    return Report(ApplyPointEntry(engine, entry, symbols, ref, true));
}

void TSidePanes::Remove(int row)
{
    if (row < 0 || row >= int(rows.size()))
        return;
    // The result is not needed: if the engine no longer has the point, the refresh in Report drops
    // its line just the same.
    RemovePoint(engine, rows[size_t(row)]);
    Report({});
}
