#pragma once
// Saves at real size killed at random moments, and two saves of one file at once.

// Both print what they found and return 0 when every name of the file always held a
// whole version.
int run_kills(int runs, const char* folder);
int run_race(int runs, const char* folder);
