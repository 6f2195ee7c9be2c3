// The folder in which the program's runs of a render save their images.
#pragma once
#include <cstdint>
#include <string>

// Makes a fresh folder for saved images of up to imageBytes: in TMPDIR when it is
// set, else in memory (/dev/shm) when that has room, else in the system's
// temporary folder. False with the reason when none can be made.
bool MakeWorkFolder(uint64_t imageBytes, std::string &folder, std::string &error);
