#pragma once

// A modal message box with an OK button. With CI set in the environment, or no
// display to show it on, the text goes to stderr only and the call returns at
// once, so that nothing can wait for a person who is not there.
void PShowMessageBox(const char* caption, const char* text);
