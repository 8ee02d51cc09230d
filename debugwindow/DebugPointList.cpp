/*
 * Turns the engine's breakpoints and watchpoints into list lines and editable texts, and turns
 * edited texts back into points. PointRefs gives the order of the lines; each PointRef then leads
 * PointLine, PointEntryOf, ApplyPointEntry and RemovePoint to its entry by kind and Id, looked up
 * afresh on each call. No state is kept here, so a reference whose point has gone yields an empty
 * line or entry.
 */
#include "DebugPointList.h"

#include "DebugAddresses.h"
#include "debugger/Numbers.h"
#include "debugger/Symbols.h"

namespace {

QString Utf8Text(const std::string& text) { return QString::fromStdString(text); }

QString AddressText(uint16_t address, const SymbolTable& symbols)
{
    QString text = Utf8Text(WordToText(address, '0'));
    // An address may have several names; the first one stands for it, as in "2010 start".
    if (const auto* names = symbols.NamesAt(address); names && !names->empty())
        text += QLatin1Char(' ') + Utf8Text(names->front());
    return text;
}

QString CountText(const HitCount& count)
{
    switch (count.When) {
    case HitCount::Rule::Always: return {};
    case HitCount::Rule::OnNth: return QStringLiteral(", stop on hit %1").arg(count.N);
    case HitCount::Rule::EveryNth: return QStringLiteral(", stop every %1 hits").arg(count.N);
    }
    return {};
}

const char* KindText(WatchKind kind)
{
    switch (kind) {
    case WatchKind::Read: return "r";
    case WatchKind::Write: return "w";
    case WatchKind::ReadWrite: return "rw";
    }
    return "";
}

std::optional<uint16_t> ReadAddress(const QString& text, const SymbolTable& symbols)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int32_t> a = AddressFromText(text.trimmed(), symbols);
    // The range is checked before the narrowing below, which would otherwise turn 0x10000 into
    // address 0.
    if (!a || *a < 0 || *a > 0xFFFF)
        return std::nullopt;
    return uint16_t(*a);
}

} // namespace

std::vector<PointRef> PointRefs(DebugSession& engine)
{
    std::vector<PointRef> refs;
    for (const Breakpoint& b : engine.Breakpoints().All())
        refs.push_back({false, b.Id});
    for (const Watchpoint& w : engine.Watchpoints().All())
        refs.push_back({true, w.Id});
    return refs;
}

QString PointLine(DebugSession& engine, const PointRef& ref, const SymbolTable& symbols)
{
    QString line;
    // Both branches leave their entry's condition and counts in these, so that the text after the
    // address is built once for either kind.
    const Condition* when = nullptr;
    const HitCount* count = nullptr;
    int64_t hits = 0;
    bool enabled = true;
    if (!ref.Watch) {
        const Breakpoint* b = engine.Breakpoints().Find(ref.Id);
        if (!b)
            return {};
        line = QStringLiteral("%1  %2").arg(b->Id).arg(AddressText(b->Address, symbols));
        when = &b->When, count = &b->Count, hits = b->Hits, enabled = b->Enabled;
    } else {
        const Watchpoint* w = engine.Watchpoints().Find(ref.Id);
        if (!w)
            return {};
        line = QStringLiteral("w%1  %2").arg(w->Id).arg(AddressText(w->First, symbols));
        // A watchpoint on a single address has Last equal to First and shows no range.
        if (w->Last != w->First)
            line += QLatin1Char('-') + Utf8Text(WordToText(w->Last, '0'));
        line += QLatin1Char(' ') + QLatin1String(KindText(w->Kind));
        when = &w->When, count = &w->Count, hits = w->Hits, enabled = w->Enabled;
    }
    if (!when->Always())
        line += QStringLiteral("  if ") + Utf8Text(when->Text());
    line += QStringLiteral("  hits %1").arg(hits) + CountText(*count);
    if (!enabled)
        line += QStringLiteral("  (off)");
    return line;
}

// The texts have to read back through ApplyPointEntry: a breakpoint gives a bare name or address,
// a watchpoint ends in a colon and its kind. With First 0x2000, Last 0x200F and ReadWrite, Where
// is "2000-200F:rw" when words are written in hex.
PointEntry PointEntryOf(DebugSession& engine, const PointRef& ref, const SymbolTable& symbols)
{
    PointEntry entry;
    auto name = [&symbols](uint16_t a) {
        const auto* names = symbols.NamesAt(a);
        return names && !names->empty() ? Utf8Text(names->front()) : Utf8Text(WordToText(a, '0'));
    };
    if (!ref.Watch) {
        if (const Breakpoint* b = engine.Breakpoints().Find(ref.Id))
            entry = {name(b->Address), Utf8Text(b->When.Text()), b->Count, b->Enabled};
    } else if (const Watchpoint* w = engine.Watchpoints().Find(ref.Id)) {
        QString where = Utf8Text(WordToText(w->First, '0'));
        if (w->Last != w->First)
            where += QLatin1Char('-') + Utf8Text(WordToText(w->Last, '0'));
        entry = {where + QLatin1Char(':') + QLatin1String(KindText(w->Kind)), Utf8Text(w->When.Text()), w->Count,
                 w->Enabled};
    }
    return entry;
}

QString ApplyPointEntry(DebugSession& engine, const PointEntry& entry, const SymbolTable& symbols, PointRef& ref,
                        bool replace)
{
    // Each check returns before a point is added or altered, so a rejected entry leaves both the
    // engine and ref as they were.
    std::string error;
    const Condition when = Condition::Parse(entry.Condition.toStdString(), error, &symbols);
    if (!error.empty())
        return QStringLiteral("Condition: ") + Utf8Text(error);
    if ((entry.Count.When != HitCount::Rule::Always) && entry.Count.N < 1)
        return QStringLiteral("The hit count must be 1 or more");
    const QString where = entry.Where.trimmed();
    // The colon decides the kind of point. In "2000-200F:rw" it is at index 9: the text after it
    // is the access kind and the nine characters before it are the range.
    const qsizetype colon = where.lastIndexOf(QLatin1Char(':'));
    PointRef made;
    if (colon < 0) {
        const std::optional<uint16_t> a = ReadAddress(where, symbols);
        if (!a)
            return QStringLiteral("\"%1\" is no address or name").arg(where);
        // A breakpoint is altered in place only when ref names a breakpoint that still exists;
        // this keeps its Id and Hits. Otherwise a new one is added.
        Breakpoint* b = replace && !ref.Watch ? engine.Breakpoints().Find(ref.Id) : nullptr;
        if (!b) {
            made = {false, engine.Breakpoints().Add(*a, when, entry.Count)};
            b = engine.Breakpoints().Find(made.Id);
        } else {
            made = ref;
            b->Address = *a;
            b->When = when;
            b->Count = entry.Count;
        }
        b->Enabled = entry.Enabled;
        // The fields were written directly through the pointer, so the collection is told once
        // they all hold their new values.
        engine.Breakpoints().Changed();
    } else {
        const QString kindText = where.mid(colon + 1).trimmed().toLower();
        // Zero stands for an unknown kind, which works only while no WatchKind enumerator has that
        // value.
        const WatchKind kind = kindText == QLatin1String("r")    ? WatchKind::Read
                               : kindText == QLatin1String("w")  ? WatchKind::Write
                               : kindText == QLatin1String("rw") ? WatchKind::ReadWrite
                                                                 : WatchKind(0);
        if (kind == WatchKind(0))
            return QStringLiteral("\"%1\": a watchpoint watches r, w or rw").arg(where);
        const QString range = where.left(colon);
        const qsizetype dash = range.indexOf(QLatin1Char('-'));
        // Without a dash the one address is both ends, so "2000:w" watches a single address. With
        // a dash both ends are needed: "2000-:w" fails because ReadAddress gives nothing for an
        // empty text.
        const std::optional<uint16_t> first = ReadAddress(dash < 0 ? range : range.left(dash), symbols);
        const std::optional<uint16_t> last = dash < 0 ? first : ReadAddress(range.mid(dash + 1), symbols);
        if (!first || !last || *last < *first)
            return QStringLiteral("\"%1\" is no address range").arg(range);
        Watchpoint* w = replace && ref.Watch ? engine.Watchpoints().Find(ref.Id) : nullptr;
        if (!w) {
            made = {true, engine.Watchpoints().Add(*first, *last, kind, when, entry.Count)};
            w = engine.Watchpoints().Find(made.Id);
        } else {
            made = ref;
            w->First = *first, w->Last = *last, w->Kind = kind, w->When = when, w->Count = entry.Count;
        }
        w->Enabled = entry.Enabled;
    }
    // A change of kind replaces the old entry by the new one.
    if (replace && !(made.Watch == ref.Watch && made.Id == ref.Id))
        RemovePoint(engine, ref);
    // ref is set last because the removal above still needs the old entry's kind and Id.
    ref = made;
    return {};
}

bool RemovePoint(DebugSession& engine, const PointRef& ref)
{
    return ref.Watch ? engine.Watchpoints().Remove(ref.Id) : engine.Breakpoints().Remove(ref.Id);
}
