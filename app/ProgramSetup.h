#pragma once

// What the utility tells the framework before it starts: its name and title,
// and how an error nothing caught and a display that can't be used are told.
void ConfigureFramework();

// The process's exit status once the framework has shut down: the code the
// utility quit with, else 1 after an error reached the report, else 0.
int ExitStatus();
