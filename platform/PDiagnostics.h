#pragma once

// The platform reports refusals (a bad path, a failed device) through one sink
// that the engine's log installs; with no sink the text goes to stderr.
using PDiagnosticSink = void (*)(bool isError, const char* message);

void PSetDiagnosticSink(PDiagnosticSink sink);

void PReport(bool isError, const char* format, ...) __attribute__((format(printf, 2, 3)));
