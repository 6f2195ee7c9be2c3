// The information window's contents.
#pragma once
#include <cstdint>

void WriteStuff();
int16_t GethPos(const char *s);
void DescribeSystem();
