#pragma once

// Standard input's file status flags belong to its open file, which det4
// shares with whoever started it (a shell, an event loop). det4 needs its
// reads to wait; where they would not, it changes the flags, and gives
// them back as it found them on every way out: at exit, and before a
// signal ends it.

// Makes reads from standard input wait where it was left non-blocking (a
// program before det4 that crashed, say, or one that hands det4 its own
// non-blocking pipe or terminal).
void stdin_wait();
// Puts the flags back as stdin_wait found them. Async-signal-safe.
void stdin_give_back();
