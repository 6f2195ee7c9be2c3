// Driving the machine from outside, as the renderer and --demo do: script lines
// queued while it runs, word of each line applied and of each file the program
// closes, and what the run did. Unlike inspect.h, these calls change what the program sees: queued
// lines are input.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace host {

// Runs script lines now (they are queued as if they came next in the script).
void QueueScript(const std::string &lines);
// True once the script has no further events.
bool ScriptDone();
// Called after each script line has been applied, with the line's text (tests use
// it to look at the program's state between commands).
void SetScriptObserver(std::function<void(const std::string &line)> observer);
// Called when the program closes a file it wrote, with the name it gave and
// whether the file is now whole in its place (else it was dropped and the old
// one, if any, stays). The batch renders learn so that a save is over.
void SetFileObserver(std::function<void(const std::string &name, bool whole)> observer);


// What the run did: the files completed by Close (name and size), and the
// computing time of the program after each script line (the real time it spent
// outside its waits from the line's delivery to the next line's).
struct CompletedFile { std::string name; long long bytes; };
const std::vector<CompletedFile> &CompletedFiles();
struct ComputeTime { std::string line; double seconds; };
const std::vector<ComputeTime> &ComputeTimes();

}  // namespace host
