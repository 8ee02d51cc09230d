// The panes' text: what the disassembler and the number conversions write is plain ASCII.
#pragma once

#include <QString>
#include <string>

inline QString LatinText(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
