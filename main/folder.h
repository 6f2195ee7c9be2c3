// The folder the program works in: it reads and saves its files in the current
// folder, so the command line and the desktop launcher choose that folder first.
#pragma once
#include <string>

namespace host {

struct Options;

// True when path names a folder the program can create files in; otherwise false
// with a message that says why, for the option that named it.
bool WritableFolder(const std::string &path, std::string &error);
// The user's pictures folder (XDG user dirs), else the home folder, when that is a
// writable folder; empty when neither is.
std::string PicturesFolder();
// Moves into the folder the options choose (--dir, else --pictures); the current
// folder stays when they choose none. False with a message when the move fails.
bool EnterFolder(const Options &options, std::string &error);

}  // namespace host
