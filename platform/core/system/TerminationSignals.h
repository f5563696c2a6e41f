#pragma once
// A kill, Ctrl+C or the terminal or session going away (SIGTERM, SIGINT, SIGHUP) ends the program as
// Exit does: everything saved, no question asked. The handler only notes the request and writes a
// byte to a pipe; the driver turns the note into a terminate request on the program's thread.
// A reader that went away (stderr piped into `head`) never ends it: the write fails and the run goes on.

namespace platform {

// Installs the handlers (once; later calls do nothing). Called by the entry only, so test programs
// keep the default behaviour.
void catchTerminationSignals();
// SIGPIPE ignored, so a write to a closed pipe fails with EPIPE instead of ending the run unsaved. A
// program the game starts gets it back at its default. Called by the entry only, as above.
void ignoreBrokenPipes();
// From now on a request ends the process at once with 0, without a word or a save: a copy that gives
// way to another has nothing of its own to keep, and its wait for the other copy must not hold it.
void endAtOnceOnTermination();
// True once for every request noted since the last call.
bool takeTerminationRequest();
// Becomes readable when a request arrives, for a driver that must be woken from a blocking wait;
// -1 before the handlers are installed. Whoever waits on it empties it with drainTerminationWake.
int terminationWakeFd();
void drainTerminationWake();

} // namespace platform
