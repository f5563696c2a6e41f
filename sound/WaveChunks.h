#pragma once
// Finds the samples of a RIFF WAVE file: the payload of its first "data" chunk, never reaching
// past the size given, however the file's lengths lie.

#include "platform/types.h"

BOOL findWaveSamples(const BYTE* file, DWORD size, const BYTE** samples, DWORD* sampleBytes);
