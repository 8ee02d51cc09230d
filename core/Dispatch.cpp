// The derived dispatch table (Dispatch.h), built by the compiler from the decode tables.
#include "Dispatch.h"

constinit const std::array<uint16_t, 0x10000> DispatchTable = DeriveDispatch();
