// The parameter change commands: Maximum Count and Fractional Power.
#pragma once

void CountChange();
void PowerChange();
