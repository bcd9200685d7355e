#pragma once
// How the process asks for memory.

// Large blocks (a drawing's bytes, the editor's text, the record tables) go back to the
// system as soon as they are freed. The C library would otherwise raise its threshold
// after the first such block and keep later ones in its heap, where a drawing opened and
// closed leaves tens of megabytes behind.
void ReturnLargeBlocksToSystem();
