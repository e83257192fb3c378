#pragma once

// The whole life of the program: start-up, the event loop, shut-down.
// Returns the process's exit status.
int RunProgram();

// The steps of the program's main part, for tests that drive the utility
// in-process: everything up to the event loop, which they run themselves.
void MakeClassesKnown();
void StartUtility();
void ShutDownUtilityParts();
