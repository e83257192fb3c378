#pragma once

// What the utility tells the framework before it starts: its name and title,
// and how an error nothing caught and a display that can't be used are told.
void ConfigureFramework();
