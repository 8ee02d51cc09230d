// The page's instruction dispatch: every word goes through the decode tables (ExecuteOpcode), and
// every word is of the kind Other, so the run loop makes its full checks after each one. The native
// build's derived dispatch instantiates a handler per operand class and holds a 512 KB table in
// its image; in the page that made the module thirty times the size (1.9 MB), for speed it does not
// need (one 10 ms slice at the device's rate takes well under a millisecond either way).
#include "core/Decoder.h"
#include "core/Dispatch.h"

namespace {

std::array<DecodedWord, 0x10000> TableEveryWord()
{
    std::array<DecodedWord, 0x10000> table;
    table.fill({ExecuteOpcode, StepKind::Other});
    return table;
}

} // namespace

// Filled when the module starts (__wasm_call_ctors), so it takes no room in the module file.
const std::array<DecodedWord, 0x10000> DispatchTable = TableEveryWord();
