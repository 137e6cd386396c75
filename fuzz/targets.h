// The fuzz targets, each a function of one input, so that the libFuzzer
// programs and the replay tests of the normal suite run the same code.
#pragma once

#include <cstddef>
#include <cstdint>

// Frames of the system driven by keyboard messages, native answers, clock
// jumps and key bindings taken from the input; links with the null host.
int fuzzFrames(const std::uint8_t* data, std::size_t size);

// The input as the settings file, read by loadKeyBindings through the null
// host and the stand-in's INI reader.
int fuzzSettings(const std::uint8_t* data, std::size_t size);

// The input as a session file, through sim::parseSession.
int fuzzSession(const std::uint8_t* data, std::size_t size);

// Ends the run with a message when `ok` is false, so that the fuzzer keeps
// the input and a replay test fails.
void fuzzCheck(bool ok, const char* what);
