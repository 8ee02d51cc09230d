// Opening a file the user names for reading through Qt, so that the open never waits: a FIFO with
// no writer or a device where a regular file belongs is refused at once (fileio/ReadFile.h).
#pragma once

#include <QFile>
#include <QString>

// Opens fileName read-only in file. A Qt resource (":/...") opens as Qt opens it; anything else
// must be a regular file. Returns "" once file is open, else why not: the system's text, or what
// the file is instead ("It is a FIFO, not a regular file").
QString OpenRegularFile(QFile& file, const QString& fileName);
