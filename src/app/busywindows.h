#pragma once
// While Pelko waits for a busy CAD program (host::CallWhenFree), its windows keep
// painting and the abort button of a run works: the pauses between calls run the
// event loop instead of sleeping.

// Sets host::busyWaiting().keepAlive for the program.
void KeepWindowsLiveWhileWaiting();
