// The two-operand handlers of the decode tables: the templates of ExecDouble.h for any field.
#include "ExecDouble.h"

uint16_t Mov() { return MovOp::Run<ClassAny, ClassAny>(); }
uint16_t Movb() { return MovbOp::Run<ClassAny, ClassAny>(); }
uint16_t Cmp() { return CompareOp<WordWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Cmpb() { return CompareOp<ByteWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bit() { return BitTestOp<WordWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bitb() { return BitTestOp<ByteWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bic() { return BitClearOp<WordWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bicb() { return BitClearOp<ByteWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bis() { return BitSetOp<WordWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Bisb() { return BitSetOp<ByteWidth>::Run<ClassAny, ClassAny>(); }
uint16_t Add() { return AddOp::Run<ClassAny, ClassAny>(); }
uint16_t Sub() { return SubOp::Run<ClassAny, ClassAny>(); }
