#pragma once

// The library's unload, implemented by its main file.

// Releases everything the library holds: the declaration object with the last job's speller and
// any progress dialog of a job that was never ended, then the spelling library. Called once, when
// the host unloads the library; never at process exit on Windows.
void UnloadLibrary() noexcept;
