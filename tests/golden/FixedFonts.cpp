// The golden pictures are drawn with the fonts and font settings that make-pictures draws the face
// with (tools/make-pictures/fonts.conf), never the machine's or the user's: set before main() makes
// the QApplication and with it the font database, however the test is started.
#include <cstdlib>

namespace {

const bool FontsFixed = setenv("FONTCONFIG_FILE", PV27_FONTS_CONF, 1) == 0;

} // namespace
