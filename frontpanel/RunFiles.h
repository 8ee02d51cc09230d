// A memory image given to the window (a dropped "rom.bin" or "ram.bin") taking the place of the
// run folder's own, which is kept beside it as NAME.bak.
#pragma once

#include <QString>

// Copies source into the current folder as name, the old file first copied to name.bak; empty on
// success, else the warning to show (nothing has changed then, but perhaps the .bak). A source
// larger than any image is refused.
QString ReplaceRunFile(const QString& source, const QString& name);
