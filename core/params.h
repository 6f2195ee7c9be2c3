// The parameter change commands: Maximum Count, Fractional Power, a new window size.
#pragma once

void CountChange();
void PowerChange();
void GetWindowSize();
