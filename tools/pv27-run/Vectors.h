// pv27-run --vectors FILE: processor state vectors, JSON cases in, JSON results out.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

// Returns the exit status: 0 after printing every result, 2 (with a message on standard error and
// nothing on standard output) for a usage error, an unreadable or malformed file, or a bad case.
int RunVectors(const std::vector<std::string>& arguments);

// Writes the machine's state into json as a case's "final" object holds it: the registers, PSW, mem
// (when given: the case's words as [address, word] pairs), CPC, CPS, the control register and the
// non-zero bytes of the display memory, in that order.
void PutFinalState(nlohmann::ordered_json& json, const nlohmann::ordered_json* mem = nullptr);
