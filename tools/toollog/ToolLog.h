#pragma once

// A tool's log starts on stderr (errors only). "--log FILE" anywhere among the
// arguments moves it to FILE, written as the game writes its log; the two
// arguments are taken out of argv. False (with a line on stderr) when --log
// has no file after it.
[[nodiscard]] bool TakeLogOption(int& argc, char** argv);
