// The headless machine a render's images are drawn on (image/image.h): a screen
// of the render's depth, its end signals left to the render itself.
#pragma once
#include <string>

bool StartImageMachine(int depth, std::string &error);
// Gives back the images' colours and stops the machine; false with the reason
// when the program left memory unreleased.
bool StopImageMachine(std::string &error);
