#pragma once

#include <QString>

#include <cstdio>

// Writes the text whole (a NUL in it does not end it) to standard output or
// standard error: as UTF-8 to a terminal, a file or a pipe. On Windows, where
// each reader expects its own: to a console as the characters themselves,
// whatever the console's code page; to a file as UTF-8 behind a byte order
// mark at the file's start, as Notepad and PowerShell recognise it; to a pipe
// in the console's code page, which more, findstr and PowerShell read a
// program's output in (a character it lacks becomes "?").
void print(std::FILE* stream, const QString& text);

// Whether the program has a console of its own, as on Windows when Explorer
// or the Start menu starts it rather than a command prompt: its window closes
// as the program ends. Never elsewhere.
bool hasOwnConsole();

// On Windows, when the console is the program's own, as when Explorer starts
// it for a file dropped on it, the console's window closes as the program
// ends: it asks for Enter first, so that the report can be read. Elsewhere,
// and when the output is written to a file or a pipe, it does nothing.
void holdOwnConsole();
