/*
 * Runs the program and passes its status on as the exit status.
 */
#include "Startup.h"

int main() { return RunProgram(); }
