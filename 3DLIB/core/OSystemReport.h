#pragma once

#include "platform/PSystemFacts.h"

class OLog;

// Writes the machine report into the log as plain lines: system, processors,
// video card, screen, memory and folders. A fact that is missing leaves its line
// out; the report never fails.
void SystemReport(OLog& log, const PSystemFacts& facts);
