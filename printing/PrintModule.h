#pragma once

class PrintSystem;

// The printing module (PrintSystem.h says why printing lives in a module of its
// own) is a file the package installs in its private library folder; in a build
// folder it lies beside the program. It is loaded on the first print and stays
// loaded. When it cannot be loaded, the error names the loader's reason, and
// the next print tries again. Any thread may call it.
PrintSystem &loadedPrintSystem();
