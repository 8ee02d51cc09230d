// The page's dispatch table: the same derivation as the native build's, computed when the module
// starts (__wasm_call_ctors), so that its 128 KB take no room in the module file. The page is built
// with the general variants alone (PV27_COMPACT_DISPATCH, core/Dispatch.h).
#include "core/Dispatch.h"

const std::array<uint16_t, 0x10000> DispatchTable = DeriveDispatch();
